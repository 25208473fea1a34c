// One entry of a unit's line table in the embedded debug data. An entry
// moves the current line by a signed 16-bit delta and the current code
// offset by an address delta, and may start a new procedure (whose name
// follows the entry). The first byte chooses a 1, 2, 4 or 8-byte form.
#pragma once

#include <cstdint>

#include "crashreport/capture/debuginfo_bytes.h"

namespace qm::crashreport {

struct TCLLineEntry {
  int16_t LineDelta = 0;
  uint32_t AddressDelta = 0;
  bool NewProcedure = false;
};

// Decodes the entry at the stream's position; false when the data ends
// inside it.
bool DecodeLineEntry(TByteCursor& stream, uint16_t version, TCLLineEntry& entry);

}  // namespace qm::crashreport
