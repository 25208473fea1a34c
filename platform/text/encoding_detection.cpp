// A conservative test for UTF-16 text that has no byte-order mark, and the
// byte swap of big-endian UTF-16.
#include "platform/text/encoding_detection.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qm::platform {
namespace {

bool HasLineBreakAtEvenOffset(std::string_view bytes, std::string_view line_break) {
  for (std::size_t at = bytes.find(line_break); at != std::string_view::npos;
       at = bytes.find(line_break, at + 1))
    if (at % 2 == 0) return true;
  return false;
}

bool HasZeroUnit(std::string_view bytes) {
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    if (bytes[i] == '\0' && bytes[i + 1] == '\0') return true;
  return false;
}

struct TZeroBytes {
  std::size_t even = 0;  // at even offsets: the low bytes of little-endian units
  std::size_t odd = 0;
};

// The zero bytes of bytes, counted eight at a time: the first chunk of
// every text, a megabyte, is looked at whole before its first word is
// read, and a byte at a time took longer than reading the chunk.
TZeroBytes ZeroBytes(std::string_view bytes) {
  // Nearly every text has no zero byte at all, which the C library's
  // search tells many bytes at a time.
  if (bytes.find('\0') == std::string_view::npos) return {};
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  // The high bits of the bytes at even offsets of eight, as loaded.
  constexpr uint64_t kEven =
      std::endian::native == std::endian::little ? 0x0080008000800080ULL : 0x8000800080008000ULL;
  TZeroBytes zeros;
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t v = 0;
    std::memcpy(&v, bytes.data() + i, 8);
    // The high bit of every zero byte, and of no other byte. Most texts
    // hold none, and the machine's baseline has no instruction to count
    // bits: std::popcount is a call.
    const uint64_t zero = ~(((v & kLow7) + kLow7) | v | kLow7);
    if (zero == 0) continue;
    zeros.even += static_cast<std::size_t>(std::popcount(zero & kEven));
    zeros.odd += static_cast<std::size_t>(std::popcount(zero & ~kEven));
  }
  for (; i < bytes.size(); ++i)
    if (bytes[i] == '\0') ++(i % 2 == 0 ? zeros.even : zeros.odd);
  return zeros;
}

// UTF-16 in either order: Latin text has a zero high byte in nearly every
// unit and a zero low byte in few.
bool LooksLikeUtf16(std::string_view bytes, bool big_endian) {
  if (bytes.size() < 4 || bytes.size() % 2 != 0) return false;
  const std::size_t units = bytes.size() / 2;
  const TZeroBytes zeros = ZeroBytes(bytes);
  const std::size_t high_zeros = big_endian ? zeros.even : zeros.odd;
  const std::size_t low_zeros = big_endian ? zeros.odd : zeros.even;
  if (high_zeros * 2 >= units && low_zeros * 10 <= units) return true;
  // The line break's two zero bytes stand where the high bytes do: a text
  // with fewer has none, and is not searched for one.
  if (high_zeros < 2) return false;
  static constexpr std::string_view kLittleEndianBreak("\r\0\n\0", 4);
  static constexpr std::string_view kBigEndianBreak("\0\r\0\n", 4);
  return HasLineBreakAtEvenOffset(bytes, big_endian ? kBigEndianBreak : kLittleEndianBreak) && !HasZeroUnit(bytes);
}

}  // namespace

bool IsTextUnicode(std::string_view bytes) { return LooksLikeUtf16(bytes, false); }

bool IsTextReverseUnicode(std::string_view bytes) { return LooksLikeUtf16(bytes, true); }

bool IsUTF8Signature(std::string_view bytes) {
  return bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF";
}

void StrSwapByteOrder(std::span<char16_t> text) {
  for (char16_t& unit : text)
    unit = static_cast<char16_t>((unit << 8) | (unit >> 8));
}

}  // namespace qm::platform
