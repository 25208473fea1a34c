// The code walkers: measuring a procedure up to its return, and sizing and
// relocating the branches of copied code.
#include "crashreport/capture/hook_walkers.h"

#include <limits>

#include "crashreport/capture/hook_decoder.h"

namespace qm::crashreport {

namespace {

// Calls Visit(offset, instruction) for each decodable instruction of the
// Length bytes at Code, stepping over undecodable bytes one at a time.
template <typename TVisit>
void ForEachInstruction(const uint8_t* Code, size_t Length, TVisit Visit) {
  size_t pos = 0;
  while (pos < Length) {
    TDecodedInstruction instruction;
    if (!DecodeInstruction(Code + pos, Length - pos, instruction)) {
      ++pos;
      continue;
    }
    if (!Visit(pos, instruction)) return;
    pos += static_cast<size_t>(instruction.Length);
  }
}

bool IsReturn(const TDecodedInstruction& Instruction) {
  if (Instruction.OpcodeSize != 1) return false;
  switch (Instruction.Opcode) {
    case 0xC2: case 0xC3: case 0xCA: case 0xCB:
      return true;
    default:
      return false;
  }
}

// Where a short branch at Offset lands, counted from the start of Code.
int64_t ShortBranchTarget(const uint8_t* Code, size_t Offset, const TDecodedInstruction& Branch) {
  const size_t end = Offset + static_cast<size_t>(Branch.Length);
  return static_cast<int64_t>(end) + static_cast<int8_t>(Code[end - 1]);
}

bool LeavesCopy(int64_t Target, size_t CopiedLength) {
  return Target < 0 || Target > static_cast<int64_t>(CopiedLength);
}

bool FitsInt32(int64_t Value) {
  return Value >= std::numeric_limits<int32_t>::min() &&
         Value <= std::numeric_limits<int32_t>::max();
}

int32_t ReadInt32(const uint8_t* At) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(At[i]) << (8 * i);
  return static_cast<int32_t>(value);
}

void WriteInt32(uint8_t* At, int32_t Value) {
  const auto bits = static_cast<uint32_t>(Value);
  for (int i = 0; i < 4; ++i) At[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// Short relative branches: 70-7F, E0-E3 and EB, with a signed byte.
bool IsShortBranch(const TDecodedInstruction& Instruction) {
  const uint8_t op = Instruction.Opcode;
  return Instruction.OpcodeSize == 1 &&
         ((op >= 0x70 && op <= 0x7F) || (op >= 0xE0 && op <= 0xE3) || op == 0xEB);
}

// Near relative branches with a 32-bit displacement: E8, E9, 0F 80-8F.
bool IsNearBranch(const TDecodedInstruction& Instruction) {
  const uint8_t op = Instruction.Opcode;
  if (Instruction.OpcodeSize == 2) return op >= 0x80 && op <= 0x8F;
  return op == 0xE8 || op == 0xE9;
}

}  // namespace

uint32_t CodeLengthToReturn(const uint8_t* Code, size_t Available, uint32_t Limit) {
  if (Limit == 0) return 0;
  uint32_t length = 1;
  ForEachInstruction(Code, Available, [&](size_t Offset, const TDecodedInstruction& I) {
    if (Offset >= Limit) return false;
    if (!IsReturn(I)) return true;
    length = static_cast<uint32_t>(Offset) + static_cast<uint32_t>(I.Length);
    return false;
  });
  return length;
}

size_t TrampolineSize(const uint8_t* Code, size_t CopiedLength) {
  size_t size = CopiedLength;
  ForEachInstruction(Code, CopiedLength, [&](size_t Offset, const TDecodedInstruction& I) {
    if (IsShortBranch(I) && LeavesCopy(ShortBranchTarget(Code, Offset, I), CopiedLength))
      size += kJumpSize;
    return true;
  });
  return size;
}

bool RelocateCopiedBranches(uint8_t* Copy, uintptr_t CopyAddress, uintptr_t SourceAddress,
                            size_t CopiedLength) {
  size_t stub = CopiedLength + kJumpSize;
  bool relocated = true;
  ForEachInstruction(Copy, CopiedLength, [&](size_t Offset, const TDecodedInstruction& I) {
    const size_t end = Offset + static_cast<size_t>(I.Length);
    if (IsShortBranch(I)) {
      const int64_t target = ShortBranchTarget(Copy, Offset, I);
      if (!LeavesCopy(target, CopiedLength)) return true;
      const int64_t toStub = static_cast<int64_t>(stub) - static_cast<int64_t>(end);
      const uintptr_t realTarget = SourceAddress + static_cast<uintptr_t>(target);
      relocated = toStub <= std::numeric_limits<int8_t>::max() &&
                  WriteJump(Copy + stub, CopyAddress + stub, realTarget);
      if (relocated) Copy[end - 1] = static_cast<uint8_t>(toStub);
      stub += kJumpSize;
      return relocated;
    }
    // A 16-bit displacement (after 66) truncates the instruction pointer and
    // never occurs in 32-bit code worth hooking; it is left as it is.
    if (IsNearBranch(I) && !I.OperandSizePrefix) {
      const int64_t target = static_cast<int64_t>(end) + ReadInt32(Copy + end - 4);
      if (!LeavesCopy(target, CopiedLength)) return true;
      const int64_t displacement = static_cast<int64_t>(SourceAddress + static_cast<uintptr_t>(target) -
                                                        (CopyAddress + end));
      relocated = FitsInt32(displacement);
      if (relocated) WriteInt32(Copy + end - 4, static_cast<int32_t>(displacement));
      return relocated;
    }
    return true;
  });
  return relocated;
}

bool WriteJump(uint8_t* At, uintptr_t AtAddress, uintptr_t Target) {
  const auto displacement = static_cast<int64_t>(Target - (AtAddress + kJumpSize));
  if (!FitsInt32(displacement)) return false;
  At[0] = 0xE9;
  WriteInt32(At + 1, static_cast<int32_t>(displacement));
  return true;
}

}  // namespace qm::crashreport
