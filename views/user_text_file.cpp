// Small user text files in UTF-16LE or UTF-8.
#include "views/user_text_file.h"

#include <cstdint>

#include "platform/rt/user_files.h"
#include "platform/rt/utf.h"

namespace qm::views {

// Reads the whole file as bytes and decodes them by their start: after FF FE each pair is one
// UTF-16 unit, low byte first, and anything else, even a single byte, is taken as UTF-8.
std::optional<std::u16string> ReadUserTextFile(const std::string& path) {
  const std::optional<std::string> read = platform::ReadOptionalUserFile(path);
  if (!read) return std::nullopt;
  const std::string& bytes = *read;
  if (bytes.size() < 2 || static_cast<uint8_t>(bytes[0]) != 0xFF || static_cast<uint8_t>(bytes[1]) != 0xFE)
    return platform::Utf8ToUtf16(bytes);
  std::u16string text;
  // An odd last byte is dropped.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
  return text;
}

}  // namespace qm::views
