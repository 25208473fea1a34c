// Decimal whole numbers typed as text; see decimal_text.h.
#include "platform/text/decimal_text.h"

#include <charconv>
#include <string>

namespace qm::platform {

// Narrows the text to ASCII, then lets std::from_chars parse it into a local, so value is written
// only on success.
bool ParsedDecimalInteger(std::u16string_view text, int32_t& value) {
  std::string ascii;
  for (char16_t c : text) {
    if (c > 0x7F) return false;
    ascii.push_back(static_cast<char>(c));
  }
  const char* end = ascii.data() + ascii.size();
  int32_t parsed = 0;
  const auto [stop, error] = std::from_chars(ascii.data(), end, parsed);
  // "12a" stops before the end; 2147483648 sets an error.
  if (ascii.empty() || error != std::errc() || stop != end) return false;
  value = parsed;
  return true;
}

}  // namespace qm::platform
