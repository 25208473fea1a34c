// The trampoline of a code patch: when a procedure's first whole
// instructions give way to a 5-byte jump to a hook, the trampoline holds
// those instructions, with their branches relocated, and a jump back to the
// rest of the procedure, so that calling it runs the procedure as it was.
//
// Built here on byte buffers at chosen addresses. Writing the jump into a
// running procedure is not done on this platform: the decoder knows 32-bit
// code only, and the program owns every procedure it would divert.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qm::crashreport {

struct TTrampoline {
  size_t CopiedLength = 0;    // bytes of the procedure the patch displaces
  std::vector<uint8_t> Code;  // copy, jump back, then the jump stubs
};

// The trampoline for the procedure whose code starts at Target (Available
// bytes readable there), standing at TargetAddress, when the trampoline is
// placed at TrampolineAddress. False when the procedure's bytes end before
// five bytes of whole instructions, or a branch target is out of reach.
bool BuildTrampoline(const uint8_t* Target, size_t Available, uintptr_t TargetAddress,
                     uintptr_t TrampolineAddress, TTrampoline& Out);

}  // namespace qm::crashreport
