// The forms of a line-table entry (see libdata_linetable.h), by the low bits
// of its first byte b:
//   x0          1 byte   line (b >> 6) + 1,    address ((b >> 1) & 0x1F) + 1
//   01          1 byte   line (b >> 5) + 1,    address ((b >> 2) & 7) + 1, new procedure
//   11, bit3 0  2 bytes  line (w >> 11) + 1,   address ((w >> 4) & 0x7F) + 1
//   11, bit3 1  4 bytes  v = d >> 4: line (v & 0xFFFF) + 1, address v >> 16 (0xFFF: 0, else + 1)
//   the 4-byte form with v = 0x0FFEFFFE, from version 423: two more 16-bit
//   values, line + 1 and address + 1.
// The 2- and 4-byte forms start a procedure when bit 2 is set.
#include "crashreport/capture/libdata_linetable.h"

#include "crashreport/capture/libdata_layout.h"

namespace qm::crashreport {
namespace {

constexpr uint32_t kLongEscape = 0x0FFEFFFE;
constexpr uint32_t kZeroAddressDelta = 0xFFF;

// Line deltas are signed 16-bit numbers: 0x10000 is 0, 0x8000 and up negative.
int16_t LineDelta(uint32_t value) { return int16_t(uint16_t(value)); }

}  // namespace

bool DecodeLineEntry(TByteCursor& stream, uint16_t version, TCLLineEntry& entry) {
  uint8_t first = 0;
  const std::size_t start = stream.Position();
  if (!stream.Read(first)) return false;
  entry = {};
  if ((first & 1) == 0) {
    entry.LineDelta = LineDelta((first >> 6) + 1u);
    entry.AddressDelta = ((first >> 1) & 0x1Fu) + 1;
    return true;
  }
  if ((first & 3) == 1) {
    entry.LineDelta = LineDelta((first >> 5) + 1u);
    entry.AddressDelta = ((first >> 2) & 7u) + 1;
    entry.NewProcedure = true;
    return true;
  }
  entry.NewProcedure = (first & 4) != 0;
  stream.Seek(start);
  if ((first & 8) == 0) {
    uint16_t word = 0;
    if (!stream.Read(word)) return false;
    entry.LineDelta = LineDelta((word >> 11) + 1u);
    entry.AddressDelta = ((word >> 4) & 0x7Fu) + 1;
    return true;
  }
  uint32_t dword = 0;
  if (!stream.Read(dword)) return false;
  const uint32_t v = dword >> 4;
  if (v == kLongEscape && version >= kVersionWithLongLineEscape) {
    uint16_t line = 0, address = 0;
    if (!stream.Read(line) || !stream.Read(address)) return false;
    entry.LineDelta = LineDelta(line + 1u);
    entry.AddressDelta = address + 1u;
    return true;
  }
  entry.LineDelta = LineDelta((v & 0xFFFF) + 1);
  const uint32_t address = v >> 16;
  entry.AddressDelta = address == kZeroAddressDelta ? 0 : address + 1;
  return true;
}

}  // namespace qm::crashreport
