// The instruction-length decoder behind code hooking: how many bytes the
// 32-bit x86 instruction at a position takes, from a 256-entry table of
// opcode classes. It tells lengths only; the disassembler of the report
// tells what the instructions are.
//
// Every function reads only inside the window it is given, and no
// instruction is longer than kMaxInstructionLength bytes, prefixes included.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>

namespace qm::crashreport {

// The longest instruction the processor accepts; a longer run of prefixes is
// not an instruction.
constexpr size_t kMaxInstructionLength = 15;

using TByteSet = std::bitset<256>;

// The prefixes 26 2E 36 3E 64 65 66 67 F0 F2 F3 (not F1).
bool IsPrefixByte(uint8_t Byte);

// What the code walkers need to know of one instruction.
struct TDecodedInstruction {
  int32_t Length = 1;       // all its bytes, prefixes included
  int32_t PrefixCount = 0;
  int32_t OpcodeSize = 1;   // 2 for 0F xx
  uint8_t Opcode = 0;       // the byte after the prefixes, or after 0F
  bool OperandSizePrefix = false;  // 66 was seen
  bool CutOff = false;  // undecoded because the window or the length limit ended first
};

// Decodes the instruction at Code, of which Available bytes may be read.
// False for an unknown opcode, and for an instruction that does not fit in
// the window or in kMaxInstructionLength bytes; the length is then 1.
bool DecodeInstruction(const uint8_t* Code, size_t Available, TDecodedInstruction& Out);
bool GetInstructionLength(const uint8_t* Code, size_t Available, int32_t& Length);

// The class of an opcode in the table: 0 to 6, that many bytes follow it; 7
// to 13, (class - 7) bytes follow, 2 fewer after 66; 14, a ModRM byte
// follows; 15, unknown. OpcodeSize 2 is the second byte of 0F xx.
uint8_t OpcodeClass(int32_t OpcodeSize, uint8_t Opcode);
inline constexpr uint8_t kModRMOpcodeClass = 14;
inline constexpr uint8_t kUnknownOpcodeClass = 15;

// The bytes after the ModRM byte: addressing bytes and immediate. Seen holds
// the operand-size (66) and address-size (67) prefixes met; OpcodeSize is 1,
// or 2 for 0F xx with Opcode the second byte; Next is the byte after ModRM
// (read only for a SIB byte).
uint8_t ModRMOperandLength(const TByteSet& Seen, int32_t OpcodeSize,
                           uint8_t Opcode, uint8_t ModRM, uint8_t Next);

}  // namespace qm::crashreport
