// Shortest decimal digits of a double and their rounding.
#include "xlswriter/xls_fmt_decimal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace qm::xlswriter {

namespace {

void TrimTrailingZeros(TFmtDecimal& d) {
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
  // Zero has a single form, no digits and exponent 0, which IsZero() and the digit methods rely
  // on.
  if (d.Digits.empty()) d.Exponent = 0;
}

// Keeps the first Keep digits, rounding half away from zero on the next.
TFmtDecimal RoundAt(TFmtDecimal d, long keep) {
  if (keep >= static_cast<long>(d.Digits.size())) return d;
  // The first digit lies at least one place beyond the rounding digit, so the value is below half
  // a unit: 0.04 at no decimals has keep -1 and becomes zero. With keep 0 the first digit still
  // decides, and 0.6 becomes 1.
  if (keep < 0) return {};
  const bool up = d.Digits[static_cast<size_t>(keep)] >= '5';
  d.Digits.resize(static_cast<size_t>(keep));
  if (up) {
    long i = keep - 1;
    while (i >= 0 && d.Digits[static_cast<size_t>(i)] == '9') d.Digits[static_cast<size_t>(i--)] = '0';
    if (i >= 0) {
      ++d.Digits[static_cast<size_t>(i)];
    } else {
      // The carry ran through all kept digits: 9.96 at one decimal keeps "99", which turns to
      // "00", then "100" with exponent 2, trimmed to "1", that is 10.
      d.Digits.insert(d.Digits.begin(), '1');
      ++d.Exponent;
    }
  }
  TrimTrailingZeros(d);
  return d;
}

}  // namespace

std::string TFmtDecimal::IntegerDigits(size_t MinDigits) const {
  std::string digits;
  if (Exponent > 0) {
    digits = Digits.substr(0, static_cast<size_t>(Exponent));
    // Restores trimmed zeros: 1200 is held as "12" with exponent 4.
    digits.append(static_cast<size_t>(Exponent) - digits.size(), '0');
  }
  if (digits.size() < MinDigits) digits.insert(0, MinDigits - digits.size(), '0');
  return digits;
}

std::string TFmtDecimal::FractionDigits(size_t Count) const {
  std::string digits;
  for (size_t i = 0; i < Count; ++i) {
    // Negative positions are the zeros after the point: 0.05 is "5" with exponent -1, giving '0'
    // and then '5'.
    const long at = Exponent + static_cast<long>(i);
    digits.push_back(at >= 0 && at < static_cast<long>(Digits.size()) ? Digits[static_cast<size_t>(at)] : '0');
  }
  return digits;
}

TFmtDecimal FmtDecimalOf(double Value) {
  TFmtDecimal d;
  Value = std::fabs(Value);
  if (Value == 0 || !std::isfinite(Value)) return d;
  char buffer[64];
  // Without a precision argument to_chars writes the shortest text that reads back as the same
  // double.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::scientific);
  const std::string text(buffer, result.ptr);
  const size_t e = text.find('e');
  for (size_t i = 0; i < e; ++i)
    if (text[i] != '.') d.Digits.push_back(text[i]);
  // One is added because the point moves before the first digit: 125 is written 1.25e+02 and held
  // as "125" with exponent 3.
  d.Exponent = std::atoi(text.c_str() + e + 1) + 1;
  TrimTrailingZeros(d);
  return d;
}

TFmtDecimal FmtRoundToDecimals(TFmtDecimal Value, int Decimals) {
  // The exponent counts the digits before the point: 12.345 at one decimal keeps 2 + 1 digits and
  // gives 12.3.
  const long keep = static_cast<long>(Value.Exponent) + Decimals;
  return RoundAt(std::move(Value), keep);
}

TFmtDecimal FmtRoundToSignificant(TFmtDecimal Value, int Digits) { return RoundAt(std::move(Value), Digits); }

}  // namespace qm::xlswriter
