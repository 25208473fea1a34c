// Numbers as text for the value formatter: the general form of a float and
// a number drawn through one section of a number pattern.
#pragma once

#include <string>
#include <string_view>

namespace qm::xlswriter {

// Up to 15 significant digits, fixed notation for values from 0.00001 to
// below 10^15, else "1.5E-7" / "1E20"; "NAN", "INF", "-INF".
std::u16string FmtFloatToStr(double Value);

// Value drawn through one section of a number pattern (no ";"):
//   0      a digit, a zero when the number has none there
//   #      a digit, nothing when the number has none there
//   .      the decimal separator (shown only when decimals follow)
//   ,      thousands separators in the integer part
//   E+0 E-0 e+0 e-0   scientific notation; the zeros give the exponent's
//          least digits, "+" shows the sign always, "-" only when negative
//   "..." '...'  literal text
// Every other character is copied. Integer digits beyond the pattern's
// places are written at its first place. Rounding is half away from zero.
// A negative value that does not round to zero gets a leading "-".
std::u16string FmtFormatFloat(std::u16string_view Pattern, double Value);

}  // namespace qm::xlswriter
