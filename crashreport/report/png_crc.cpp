// The PNG chunk checksum and its lazily built table.
#include "crashreport/report/png_crc.h"

#include <array>

namespace qm::crashreport {
namespace {

using TCrcTable = std::array<uint32_t, 256>;

// Each entry is the effect of one byte pushed through eight shift steps. For n = 128, seven plain
// shifts bring the bit down to 1, and the eighth step yields 0xEDB88320.
TCrcTable BuildCrcTable() {
  TCrcTable table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int bit = 0; bit < 8; ++bit)
      c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

const TCrcTable& CrcTable() {
  static const TCrcTable table = BuildCrcTable();
  return table;
}

}  // namespace

// Takes and returns the raw register, so WriteChunk can run type and data through it in turn and
// complement once at the end.
uint32_t UpdatePngCrc(uint32_t crc, const uint8_t* data, std::size_t n) {
  const TCrcTable& table = CrcTable();
  for (std::size_t i = 0; i < n; ++i)
    crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
  return crc;
}

uint32_t PngCrc(const uint8_t* data, std::size_t n) {
  return UpdatePngCrc(kPngCrcStart, data, n) ^ 0xFFFFFFFFu;
}

}  // namespace qm::crashreport
