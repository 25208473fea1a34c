// The code around an exception address, read once from the process, and
// the alignment walk that finds where whole instructions lead up to the
// exception address.
#pragma once

#include <cstdint>
#include <vector>

#include "crashreport/report/asmsection_memory.h"
#include "crashreport/report/disasm.h"

namespace qm::crashreport {

class TCodeSnapshot {
 public:
  // Reads the bytes from First through Last and the longest instruction
  // after it; unreadable bytes are remembered as such. LongMode: the code
  // is 64-bit.
  TCodeSnapshot(const TProcessMemory& Memory, uintptr_t First, uintptr_t Last, bool LongMode = false);

  // The readable bytes from Address on (at most an instruction's length);
  // an empty window when the byte at Address is not readable.
  TCodeWindow Window(uintptr_t Address) const;

  // The instruction's length at Address, from the code hooks'
  // instruction-length decoder (its long-mode form for 64-bit code); false
  // for a byte it cannot decode, whose length is then 1.
  bool InstructionLength(uintptr_t Address, int32_t& Length) const;

 private:
  uintptr_t fFirst;
  bool fLongMode;
  std::vector<uint8_t> fBytes;
  std::vector<bool> fReadable;
};

// The first address of a listing that leads up to Target with at most
// MaxBefore whole instructions, starting no earlier than First: the first
// candidate from First on whose walk lands exactly on Target (Target itself
// always does), then moved forward when more instructions precede Target.
uintptr_t FindListingStart(const TCodeSnapshot& Code, uintptr_t First, uintptr_t Target,
                           int32_t MaxBefore);

}  // namespace qm::crashreport
