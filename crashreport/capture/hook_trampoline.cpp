// Building a trampoline: how many bytes the 5-byte jump displaces, the copy
// of them, its relocated branches and the jump back.
#include "crashreport/capture/hook_trampoline.h"

#include "crashreport/capture/hook_decoder.h"
#include "crashreport/capture/hook_walkers.h"

namespace qm::crashreport {

namespace {

// Whole instructions from Code until they cover the jump (an unknown opcode
// counts one byte); 0 when the window ends inside them.
size_t DisplacedLength(const uint8_t* Code, size_t Available) {
  size_t length = 0;
  while (length < kJumpSize) {
    TDecodedInstruction instruction;
    if (!DecodeInstruction(Code + length, Available - length, instruction) &&
        instruction.CutOff)
      return 0;
    length += static_cast<size_t>(instruction.Length);
  }
  return length;
}

}  // namespace

bool BuildTrampoline(const uint8_t* Target, size_t Available, uintptr_t TargetAddress,
                     uintptr_t TrampolineAddress, TTrampoline& Out) {
  Out = TTrampoline{};
  const size_t copied = DisplacedLength(Target, Available);
  if (copied == 0) return false;
  std::vector<uint8_t> code(Target, Target + copied);
  code.resize(TrampolineSize(Target, copied) + kJumpSize);
  if (!RelocateCopiedBranches(code.data(), TrampolineAddress, TargetAddress, copied) ||
      !WriteJump(code.data() + copied, TrampolineAddress + copied, TargetAddress + copied))
    return false;
  Out.CopiedLength = copied;
  Out.Code = std::move(code);
  return true;
}

}  // namespace qm::crashreport
