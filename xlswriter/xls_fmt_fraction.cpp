// The best or fixed denominator of a fraction code.
#include "xlswriter/xls_fmt_fraction.h"

#include <cmath>
#include <limits>
#include <string>

#include "xlswriter/xls_error.h"
#include "xlswriter/xls_text.h"

namespace qm::xlswriter {

namespace {

// Splits a fractional value into numerator and denominator. A code without a question mark goes
// through FixedDenominator and is used as parsed; other codes start a search from the largest
// denominator chosen here. Both paths get the numerator by rounding in NumeratorFor.
int64_t LargestDenominator(std::u16string_view code) {
  if (code == u"??") return 99;
  if (code == u"???") return 999;
  return 9;
}

// A decimal integer in the 32-bit range, as the pattern's fixed
// denominator.
int64_t FixedDenominator(std::u16string_view code) {
  size_t i = code.starts_with(u'-') || code.starts_with(u'+') ? 1 : 0;
  int64_t value = 0;
  const bool hasDigits = i < code.size();
  for (; hasDigits && i < code.size(); ++i) {
    if (code[i] < u'0' || code[i] > u'9') break;
    value = value * 10 + (code[i] - u'0');
    // Leaving the loop early keeps i below the size, so too large a value ends in the same throw
    // as a stray character: 2147483648 stops at its last digit.
    if (value > std::numeric_limits<int32_t>::max()) break;
  }
  if (!hasDigits || i < code.size())
    throw Exception("'" + WideToAnsi(code) + "' is not a valid integer value");
  return code.starts_with(u'-') ? -value : value;
}

int64_t NumeratorFor(double fraction, int64_t denominator) {
  return static_cast<int64_t>(std::nearbyint(static_cast<double>(denominator) * fraction));
}

}  // namespace

TFmtFraction FmtFractionOf(double Fraction, std::u16string_view Code) {
  if (Code.find(u'?') == std::u16string_view::npos) {
    const int64_t denominator = FixedDenominator(Code);
    return {NumeratorFor(Fraction, denominator), denominator};
  }
  int64_t best = LargestDenominator(Code);
  double bestError = std::numeric_limits<double>::infinity();
  for (int64_t d = best; d >= 1; --d) {
    const double error = std::fabs(Fraction - static_cast<double>(NumeratorFor(Fraction, d)) / static_cast<double>(d));
    // Denominators run downwards, so accepting an equal error moves a tie to the smaller one: 0.5
    // with "?" matches exactly at 8, 6, 4 and 2, and ends as 1/2.
    if (error <= bestError) {
      best = d;
      bestError = error;
    }
  }
  return {NumeratorFor(Fraction, best), best};
}

}  // namespace qm::xlswriter
