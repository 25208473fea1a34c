// Writing and reading numbers with the user's decimal separator.
#include "views/shown_numbers.h"

#include <charconv>
#include <cmath>

#include "platform/rt/format.h"

namespace qm::views {

// Converts between the "." of the program's numbers and the user's decimal separator, in both
// directions.
std::u16string WithUserDecimal(std::u16string number) {
  for (char16_t& c : number) {
    if (c == u'.') c = platform::UserDefaultFormatSettings().decimal;
  }
  return number;
}

// Rewrites the text with "." because from_chars ignores the locale: with a decimal comma, "1
// 234,5" is read as 1234.5. A typed "." passes through unchanged and also counts as a decimal
// point.
std::optional<double> ReadShownNumber(std::u16string_view text) {
  const char16_t decimal = platform::UserDefaultFormatSettings().decimal;
  std::string ascii;
  for (const char16_t c : text) {
    if (c == u' ') continue;
    if (c == decimal) {
      ascii.push_back('.');
    } else if (c < 0x80) {
      ascii.push_back(static_cast<char>(c));
    } else {
      return std::nullopt;
    }
  }
  double value = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
  // A number followed by anything else, as in "12kg", stops from_chars early and is refused.
  if (ascii.empty() || error != std::errc{} || end != ascii.data() + ascii.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace qm::views
