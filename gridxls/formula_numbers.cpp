// Locale-free conversions between doubles and formula text, on to_chars and
// from_chars.
#include "gridxls/formula_numbers.h"

#include <charconv>
#include <system_error>

#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

constexpr std::u16string_view kNotAFloat = u"'%s' is not a valid floating point value";

constexpr int kSignificantDigits = 15;

std::string Narrowed(std::u16string_view text) {
  std::string narrow;
  // The "?" stands in for non-ASCII characters because from_chars stops at it, so such text fails
  // instead of being read as a number.
  for (char16_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

std::u16string WidenedUpper(std::string_view text) {
  std::u16string wide;
  for (char c : text) wide += c == 'e' ? u'E' : static_cast<char16_t>(c);
  return wide;
}

// Exact comparison is intended: the text must give back the same double.
bool ReadsBackAs(std::string_view text, double value) {
  double back = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
  return result.ec == std::errc() && back == value;
}

}  // namespace

std::u16string FormulaFloatToText(double Value) {
  char buffer[64];
  // The precision also keeps 1000000 in plain notation; exponents start at 1E+15.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::general, kSignificantDigits);
  std::string_view text(buffer, result.ptr);
  // 0.1 + 0.2 prints as "0.3" here, which reads back as a different double, so the shortest form
  // "0.30000000000000004" replaces it.
  if (!ReadsBackAs(text, Value)) {
    result = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::general);
    text = std::string_view(buffer, result.ptr);
  }
  return WidenedUpper(text);
}

double FormulaTextToFloat(std::u16string_view Text) {
  // from_chars alone would also take a sign, "inf" and "nan".
  const std::string narrow = Narrowed(Text);
  const bool startsLikeNumber = !narrow.empty() && ((narrow[0] >= '0' && narrow[0] <= '9') || narrow[0] == '.');
  double value = 0;
  const char* end = narrow.data() + narrow.size();
  const auto result = std::from_chars(narrow.data(), end, value, std::chars_format::general);
  // Requiring the scan to reach the end rejects "1.2.3" and "1E"; the error code covers values out
  // of range, such as "1E999".
  if (!startsLikeNumber || result.ec != std::errc() || result.ptr != end) RaiseXls(kNotAFloat, {std::u16string(Text)});
  return value;
}

}  // namespace qm::gridxls
