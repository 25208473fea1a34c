// Formatting of numbers and of printf-like patterns with the directives
// %s %d %u %x %f %e %g %n and %% (with optional width and precision, and
// "-" for left alignment). %n is fixed notation with thousands separators;
// %d also takes a floating-point argument and rounds it.
// A directive with no matching argument, or an argument of the wrong kind,
// is written as "?" rather than read past the end.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace qm::platform {

// The number in decimal digits, a minus sign first when negative.
inline std::u16string DecimalText(int64_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

using TFormatArg = std::variant<int64_t, double, std::u16string>;

std::u16string Format(std::u16string_view pattern, std::initializer_list<TFormatArg> args);

// Decimal digits of an integer ("-1234").
std::u16string IntToDecStr(int64_t value);
// Fixed notation with the given decimals and the user's separators
// ("1,234.50"); thousands only when thousands is true.
std::u16string FormattedWithDecimals(double value, int decimals, bool thousands = true);
// Fixed notation with 7 significant digits and at most `decimals`
// decimals; column totals use it.
std::u16string FixedSignificant(double value, int decimals);

// The number separators used in shown and exported numbers.
struct TNumberSeparators {
  char16_t decimal = u'.';
  char16_t thousands = u',';
};
const TNumberSeparators& UserDefaultFormatSettings();

std::u16string BooleanToStr(bool value);  // "True" / "False"

}  // namespace qm::platform
