// The table-driven CRC-32 update.
#include "xlswriter/crc32.h"

#include <array>

namespace qm::xlswriter {

namespace {

// Builds the 256-entry remainder table at compile time and then folds data into a running value
// one byte at a time.
constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

}  // namespace

uint32_t CRC32Update(uint32_t Crc, std::span<const uint8_t> Data) {
  // The whole state is the returned value, so data may be fed in pieces by passing each result to
  // the next call; empty data returns Crc unchanged.
  for (uint8_t byte : Data) Crc = kTable[(Crc ^ byte) & 0xFF] ^ (Crc >> 8);
  return Crc;
}

uint32_t CRC32Update(uint32_t Crc, std::string_view Data) {
  return CRC32Update(
      Crc, std::span(reinterpret_cast<const uint8_t*>(Data.data()), Data.size()));
}

}  // namespace qm::xlswriter
