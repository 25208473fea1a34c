// The fraction a number pattern's "?/" code shows for the fractional part
// of a value.
#pragma once

#include <cstdint>
#include <string_view>

namespace qm::xlswriter {

struct TFmtFraction {
  int64_t Numerator = 0;
  int64_t Denominator = 1;
};

// Fraction (0 <= Fraction < 1) as n / d. A code with "?" lets the
// denominator be any from its largest (9 for "?", 99 for "??", 999 for
// "???", 9 for other codes) down to 1, taking the one with the least
// error (the smaller on equal errors); a code of digits is a fixed
// denominator. n may equal d when the fraction rounds up to a whole one.
// A code that is neither throws Exception.
TFmtFraction FmtFractionOf(double Fraction, std::u16string_view Code);

}  // namespace qm::xlswriter
