// A conservative test for UTF-16 text that has no byte-order mark, and the
// byte swap of big-endian UTF-16.
#include "platform/text/encoding_detection.h"

#include <cstddef>

namespace qm::platform {
namespace {

bool HasUtf16LineBreakAtEvenOffset(std::string_view bytes) {
  static constexpr std::string_view kLineBreak("\r\0\n\0", 4);
  for (std::size_t at = bytes.find(kLineBreak); at != std::string_view::npos;
       at = bytes.find(kLineBreak, at + 1))
    if (at % 2 == 0) return true;
  return false;
}

bool HasZeroUnit(std::string_view bytes) {
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    if (bytes[i] == '\0' && bytes[i + 1] == '\0') return true;
  return false;
}

}  // namespace

bool IsTextUnicode(std::string_view bytes) {
  if (bytes.size() < 4 || bytes.size() % 2 != 0) return false;
  std::size_t units = bytes.size() / 2;
  std::size_t zeroLowBytes = 0;
  std::size_t zeroHighBytes = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    if (bytes[i] == '\0') ++zeroLowBytes;
    if (bytes[i + 1] == '\0') ++zeroHighBytes;
  }
  if (zeroHighBytes * 2 >= units && zeroLowBytes * 10 <= units) return true;
  return HasUtf16LineBreakAtEvenOffset(bytes) && !HasZeroUnit(bytes);
}

bool IsUTF8Signature(std::string_view bytes) {
  return bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF";
}

void StrSwapByteOrder(std::span<char16_t> text) {
  for (char16_t& unit : text)
    unit = static_cast<char16_t>((unit << 8) | (unit >> 8));
}

}  // namespace qm::platform
