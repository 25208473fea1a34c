// Walks over machine code with the instruction-length decoder: the length
// of a procedure up to its return, and the branches inside code that is
// copied elsewhere. All of them take one step per instruction; an
// undecodable byte is a one-byte step and is otherwise ignored.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm::crashreport {

// The length of the relative jump a code patch writes (E9 and a 32-bit
// displacement).
inline constexpr size_t kJumpSize = 5;

// The length of the code from Code through its first return instruction
// (C2, C3, CA, CB) that starts within Limit bytes; 1 when no return starts
// there or the walk reaches the end of the Available bytes first; 0 when
// Limit is 0.
uint32_t CodeLengthToReturn(const uint8_t* Code, size_t Available, uint32_t Limit);

// The bytes a trampoline needs for the first CopiedLength bytes of Code: the
// copy itself, plus a 5-byte jump stub for each short branch whose target
// lies outside the copy. The jump back is not included.
size_t TrampolineSize(const uint8_t* Code, size_t CopiedLength);

// Rewrites the branches of CopiedLength bytes copied to Copy (which stands
// at CopyAddress) from SourceAddress, so that every branch that left the
// copied bytes reaches the same target as before: near branches get a new
// displacement, and short branches are sent to jump stubs written after the
// jump back (from Copy + CopiedLength + 5 on). Copy must hold
// TrampolineSize + 5 bytes. False when a target is out of reach of a 32-bit
// displacement; the copy is then unusable.
bool RelocateCopiedBranches(uint8_t* Copy, uintptr_t CopyAddress, uintptr_t SourceAddress,
                            size_t CopiedLength);

// Writes E9 and the 32-bit displacement that jumps from At (which stands at
// AtAddress) to Target; false, writing nothing, when Target is out of reach.
bool WriteJump(uint8_t* At, uintptr_t AtAddress, uintptr_t Target);

}  // namespace qm::crashreport
