// Decoding the names of a "JDBG" block (see jdbg_names.h).
#include "crashreport/capture/jdbg_names.h"

namespace qm::crashreport {
namespace {

// Turns the bytes at a position of the block into a name. The first byte selects the decoding: two
// marker values lead to the scrambled and the "@" form, and other values already belong to a
// packed name.
constexpr std::size_t kLongestJdbgName = 255;
constexpr uint8_t kScrambledName = 1;
constexpr uint8_t kAtPrefixedName = 2;

// Code 0 ends the name; 1-10 digits, 11-36 capitals, 37-62 small letters, 63 "_".
char PackedCharacter(unsigned code) {
  // Code 1 gives "0", 11 gives "A" and 37 gives "a"; AppendPacked stops at code 0 before calling
  // here.
  if (code <= 10) return char('0' + code - 1);
  if (code <= 36) return char('A' + code - 11);
  if (code <= 62) return char('a' + code - 37);
  return '_';
}

std::string DecodeScrambled(std::span<const uint8_t> bytes) {
  std::string name;
  // A byte equal to the key stands for itself, since XOR would make it 0, the terminator.
  // Otherwise 0xE4 becomes 0x41, "A".
  for (std::size_t i = 0; i < bytes.size() && bytes[i] != 0 && name.size() < kLongestJdbgName; ++i)
    name += char(bytes[i] == kJdbgScrambleKey ? bytes[i] : bytes[i] ^ kJdbgScrambleKey);
  return name;
}

// Four 6-bit codes in every three bytes, least significant bits first.
void AppendPacked(std::span<const uint8_t> bytes, std::string& name) {
  uint32_t bits = 0;
  int bitCount = 0;
  std::size_t next = 0;
  while (name.size() < kLongestJdbgName) {
    // Bytes 0x0B 0x03 give code 11, then 12 from the two bits left over and the next byte: "AB".
    if (bitCount < 6) {
      if (next >= bytes.size()) return;
      bits |= uint32_t(bytes[next++]) << bitCount;
      bitCount += 8;
    }
    const unsigned code = bits & 0x3F;
    bits >>= 6;
    bitCount -= 6;
    if (code == 0) return;
    name += PackedCharacter(code);
  }
}

}  // namespace

std::string DecodeJdbgName(std::span<const uint8_t> block, std::size_t position) {
  if (position >= block.size()) return {};
  const std::span<const uint8_t> bytes = block.subspan(position);
  std::string name;
  switch (bytes[0]) {
    case kScrambledName: return DecodeScrambled(bytes.subspan(1));
    case kAtPrefixedName:
      name = "@";
      AppendPacked(bytes.subspan(1), name);
      return name;
    default:
      // No marker to skip here: the first byte holds the first code.
      AppendPacked(bytes, name);
      return name;
  }
}

}  // namespace qm::crashreport
