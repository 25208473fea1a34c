// CRC-32 registers and hex digits for the containers' checksums.
#include "numeric/crc.h"

#include <array>
#include <bit>
#include <cstring>

namespace qm::numeric {

namespace {

// Entry n is what remains of n after eight single-bit shifts, each folding in the polynomial when
// a 1 drops out. CRC32Step can then take a whole byte with one lookup.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

uint32_t CRC32Step(uint8_t Value, uint32_t Crc) {
  return kCrcTable[(Value ^ Crc) & 0xFFu] ^ (Crc >> 8);
}

std::string HexDigits(uint32_t Value, int N) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  if (N < 1) N = 1;
  if (N > 8) N = 8;
  std::string text(static_cast<std::size_t>(N), '0');
  // Digits are filled from the right, lowest first, so 0x1AF with N = 2 gives "AF".
  for (int i = N - 1; i >= 0; --i) {
    text[static_cast<std::size_t>(i)] = kDigits[Value & 0xFu];
    Value >>= 4;
  }
  return text;
}

void TLaneCrc::AddElement(double Value) {
  // The raw bit pattern is hashed, so 0.0 and -0.0 give different checksums.
  AddBytes(std::bit_cast<uint64_t>(Value));
}

void TLaneCrc::AddElement(int32_t Value) {
  // Going through uint32_t fills the upper half with zeros, so the sign of a negative value does
  // not spread into it.
  AddBytes(static_cast<uint32_t>(Value));
}

void TLaneCrc::AddBytes(uint64_t LittleEndianBits) {
  // The number of registers decides how many bytes count: four lanes take only the low four.
  for (uint32_t& reg : fRegisters) {
    reg = CRC32Step(static_cast<uint8_t>(LittleEndianBits & 0xFFu), reg);
    LittleEndianBits >>= 8;
  }
}

std::string TLaneCrc::Result() const {
  std::string text;
  for (uint32_t reg : fRegisters) text += HexDigits(~reg, 8);
  return text;
}

}  // namespace qm::numeric
