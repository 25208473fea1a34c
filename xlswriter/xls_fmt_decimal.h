// Decimal digits of a double for the value formatter: the shortest digit
// string that reads back as the same double, rounded half away from zero
// at a decimal place or to a number of significant digits. Rounding the
// shortest digits (not the binary value) makes 0.125 at two decimals 0.13
// and 2.5 at none 3, as a reader of the number expects.
#pragma once

#include <string>

namespace qm::xlswriter {

// value = 0.Digits x 10^Exponent; Digits has no leading or trailing zeros
// and is empty for zero.
struct TFmtDecimal {
  std::string Digits;
  int Exponent = 0;

  bool IsZero() const { return Digits.empty(); }
  // The digits before the decimal point, at least MinDigits of them
  // (padded with zeros on the left); empty for a value below 1 and
  // MinDigits 0.
  std::string IntegerDigits(size_t MinDigits) const;
  // The first Count digits after the decimal point.
  std::string FractionDigits(size_t Count) const;
};

// Value must be finite; its sign is ignored.
TFmtDecimal FmtDecimalOf(double Value);
TFmtDecimal FmtRoundToDecimals(TFmtDecimal Value, int Decimals);
TFmtDecimal FmtRoundToSignificant(TFmtDecimal Value, int Digits);

}  // namespace qm::xlswriter
