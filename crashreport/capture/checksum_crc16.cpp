// The table-driven form of the identifier CRC (see checksum_crc16.h).
#include "crashreport/capture/checksum_crc16.h"

#include <array>

namespace qm::crashreport {
namespace {

constexpr uint16_t kPolynomial = 0x1021;

// Entry i is the register after shifting i * 256 through the polynomial
// eight times, so that a whole byte is folded in with one look-up.
constexpr std::array<uint16_t, 256> MakeCrcTable() {
  std::array<uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; ++i) {
    uint16_t crc = static_cast<uint16_t>(i << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ kPolynomial : crc << 1);
    table[i] = crc;
  }
  return table;
}

constexpr std::array<uint16_t, 256> kCrcTable = MakeCrcTable();
static_assert(kCrcTable[1] == 0x1021 && kCrcTable[128] == 0x9188);

}  // namespace

uint16_t Crc16OfText(std::string_view text) {
  uint16_t crc = 0;
  for (unsigned char byte : text)
    crc = static_cast<uint16_t>(kCrcTable[(byte ^ (crc >> 8)) & 0xFF] ^ ((crc << 8) & 0xFFFF));
  return crc;
}

}  // namespace qm::crashreport
