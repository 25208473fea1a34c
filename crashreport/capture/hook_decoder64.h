// The instruction-length decoder for the code this program runs on: x86-64
// (long mode). It takes the 32-bit opcode classes and adds what long mode
// changes: the REX prefix, 64-bit immediates and memory offsets, operands
// addressed relative to the next instruction (rip-relative), the opcodes
// long mode lacks, and the three-byte and hint opcodes compilers emit
// (0F 38, 0F 3A, 0F 18 to 0F 1F, among them the branch-target marker), and
// the lengths of instructions with a VEX or EVEX prefix (the C library's
// string routines are made of them).
//
// Besides the length it says where an instruction keeps a displacement
// that depends on where the instruction stands, so that code patches can
// move it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm::crashreport {

struct TDecodedInstruction64 {
  int32_t Length = 1;  // all its bytes, prefixes included
  int32_t OpcodeAt = 0;  // the first opcode byte (after prefixes and REX)
  int32_t OpcodeSize = 1;  // 2 for 0F xx, 3 for 0F 38 xx, 0F 3A xx and VEX or EVEX
  uint8_t Opcode = 0;  // the last opcode byte
  bool RexW = false;
  // A relative branch: its displacement's offset in the instruction and
  // size (1 or 4); 0 for none.
  int32_t BranchDisplacementAt = 0;
  int32_t BranchDisplacementSize = 0;
  // A rip-relative memory operand: its 32-bit displacement's offset; 0 for
  // none.
  int32_t RipDisplacementAt = 0;
  bool CutOff = false;  // undecoded because the window or the length limit ended first
};

// Decodes the instruction at Code, of which Available bytes may be read.
// False for an unknown opcode and for an instruction that
// does not fit in the window or in 15 bytes; the length is then 1.
bool DecodeInstruction64(const uint8_t* Code, size_t Available, TDecodedInstruction64& Out);

// Whether the instruction ends the code that runs on after it: a return,
// an unconditional jump (relative or indirect), a trap or a halt.
bool EndsProcedure64(const uint8_t* Code, const TDecodedInstruction64& Instruction);

// The length of the code from Code through its first return instruction
// (C2, C3, CA, CB) within Limit bytes, decoded as long-mode code; 1 when no
// return is met or the Available bytes end first; 0 when Limit is 0.
uint32_t CodeLengthToReturn64(const uint8_t* Code, size_t Available, uint32_t Limit);

}  // namespace qm::crashreport
