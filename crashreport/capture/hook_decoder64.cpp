// Long-mode instruction lengths on top of the 32-bit opcode classes.
#include "crashreport/capture/hook_decoder64.h"

#include <algorithm>

#include "crashreport/capture/hook_decoder.h"

namespace qm::crashreport {

namespace {

bool IsRexByte(uint8_t Byte) { return (Byte & 0xF0) == 0x40; }

// One-byte opcodes that long mode does not have (62, C4 and C5 being the
// EVEX and VEX prefixes there).
bool IsInvalidInLongMode(uint8_t Opcode) {
  switch (Opcode) {
    case 0x06: case 0x07: case 0x0E: case 0x16: case 0x17: case 0x1E: case 0x1F:
    case 0x27: case 0x2F: case 0x37: case 0x3F: case 0x60: case 0x61: case 0x62:
    case 0x82: case 0x9A: case 0xC4: case 0xC5: case 0xCE: case 0xD4: case 0xD5:
    case 0xD6: case 0xEA:
      return true;
    default:
      return false;
  }
}

bool IsShortBranch(uint8_t Opcode) {
  return (Opcode >= 0x70 && Opcode <= 0x7F) || (Opcode >= 0xE0 && Opcode <= 0xE3) || Opcode == 0xEB;
}

// The bytes after ModRM that address memory: SIB and displacement. Long
// mode addresses as 32-bit code does (67 selects 32-bit addresses there,
// not 16-bit ones).
size_t AddressingLength(uint8_t ModRM, uint8_t SIB) {
  const uint8_t mod = ModRM >> 6;
  const uint8_t rm = ModRM & 7;
  if (mod == 3) return 0;
  const size_t sib = rm == 4 ? 1 : 0;
  if (mod == 1) return sib + 1;
  if (mod == 2) return sib + 4;
  if (rm == 5 || (rm == 4 && (SIB & 7) == 5)) return sib + 4;
  return sib;
}

struct TOpcodeShape {
  bool ModRM = false;
  int32_t FixedBytes = 0;  // after the opcode, when there is no ModRM
};

// The shape of the opcode; false for an unknown one.
bool ShapeOf(int32_t OpcodeSize, uint8_t Opcode, bool OperandSize16, bool AddressSize32, bool RexW,
             TOpcodeShape& Shape) {
  if (OpcodeSize == 3) {
    Shape.ModRM = true;
    return true;
  }
  if (OpcodeSize == 2 && Opcode >= 0x18 && Opcode <= 0x1F) {
    Shape.ModRM = true;
    return true;
  }
  if (OpcodeSize == 1 && IsInvalidInLongMode(Opcode)) return false;
  if (OpcodeSize == 2 && Opcode == 0x0B) return true;  // ud2, which compilers put after calls that never return
  const uint8_t opcodeClass = OpcodeClass(OpcodeSize, Opcode);
  if (opcodeClass == kUnknownOpcodeClass) return false;
  if (opcodeClass == kModRMOpcodeClass) {
    Shape.ModRM = true;
    return true;
  }
  if (OpcodeSize == 1 && Opcode >= 0xA0 && Opcode <= 0xA3) {
    Shape.FixedBytes = AddressSize32 ? 4 : 8;
  } else if (OpcodeSize == 1 && Opcode >= 0xB8 && Opcode <= 0xBF && RexW) {
    Shape.FixedBytes = 8;
  } else if ((OpcodeSize == 1 && (Opcode == 0xE8 || Opcode == 0xE9)) ||
             (OpcodeSize == 2 && Opcode >= 0x80 && Opcode <= 0x8F)) {
    // Near branches keep a 32-bit displacement whatever the prefixes.
    Shape.FixedBytes = 4;
  } else {
    Shape.FixedBytes = opcodeClass <= 6 ? opcodeClass : opcodeClass - (OperandSize16 ? 9 : 7);
  }
  return true;
}

// The ModRM byte at Length, its addressing bytes, and where a rip-relative
// displacement stands; false when they do not fit in the window.
bool AddModRM(const uint8_t* Code, size_t Window, size_t& Length, TDecodedInstruction64& Out) {
  if (Length >= Window) return false;
  const uint8_t modrm = Code[Length];
  const bool sib = (modrm >> 6) != 3 && (modrm & 7) == 4;
  if (sib && Length + 1 >= Window) return false;
  if ((modrm >> 6) == 0 && (modrm & 7) == 5) Out.RipDisplacementAt = static_cast<int32_t>(Length + 1);
  Length += 1 + AddressingLength(modrm, sib ? Code[Length + 1] : 0);
  return true;
}

bool IsVectorPrefix(uint8_t Byte) { return Byte == 0xC4 || Byte == 0xC5 || Byte == 0x62; }

// A VEX (C5 and one byte, map 0F; C4 and two bytes, the map in the low
// five bits) or EVEX (62 and three bytes, the map in the low three bits)
// instruction at Pos: its opcode, ModRM with its addressing, and an
// immediate byte in the 0F 3A map and for a few 0F opcodes. Its opcode
// counts as three bytes long, so that no walker takes it for a branch.
bool DecodeVectorInstruction(const uint8_t* Code, size_t Pos, size_t Window, TDecodedInstruction64& Out) {
  const uint8_t kind = Code[Pos];
  const size_t payload = kind == 0xC5 ? 1 : kind == 0xC4 ? 2 : 3;
  if (Pos + payload + 1 >= Window) return false;
  const uint8_t map = kind == 0xC5 ? 1 : kind == 0xC4 ? (Code[Pos + 1] & 0x1F) : (Code[Pos + 1] & 0x07);
  if (map < 1 || map > 3) {
    Out.CutOff = false;
    return false;
  }
  if (kind != 0xC5) Out.RexW = (Code[Pos + 2] & 0x80) != 0;
  Out.OpcodeAt = static_cast<int32_t>(Pos + payload + 1);
  Out.OpcodeSize = 3;
  Out.Opcode = Code[Pos + payload + 1];
  size_t length = Pos + payload + 2;
  // vzeroupper and vzeroall have no ModRM.
  const bool zeroUpper = kind != 0x62 && map == 1 && Out.Opcode == 0x77;
  if (!zeroUpper && !AddModRM(Code, Window, length, Out)) return false;
  const uint8_t op = Out.Opcode;
  if (map == 3 || (map == 1 && ((op >= 0x70 && op <= 0x73) || (op >= 0xC2 && op <= 0xC6)))) length += 1;
  if (length > Window) return false;
  Out.CutOff = false;
  Out.Length = static_cast<int32_t>(length);
  return true;
}

}  // namespace

bool DecodeInstruction64(const uint8_t* Code, size_t Available, TDecodedInstruction64& Out) {
  Out = TDecodedInstruction64{};
  const size_t window = std::min(Available, kMaxInstructionLength);
  TByteSet seen;
  size_t pos = 0;
  while (pos < window && IsPrefixByte(Code[pos])) {
    if (Code[pos] == 0x66) seen.set(0x66);
    if (Code[pos] == 0x67) seen.set(0x67);
    ++pos;
  }
  Out.CutOff = true;
  if (pos < window && IsVectorPrefix(Code[pos])) return DecodeVectorInstruction(Code, pos, window, Out);
  if (pos < window && IsRexByte(Code[pos])) {
    Out.RexW = (Code[pos] & 0x08) != 0;
    ++pos;
  }
  if (pos >= window) return false;
  Out.OpcodeAt = static_cast<int32_t>(pos);
  if (Code[pos] == 0x0F) {
    if (pos + 1 >= window) return false;
    if (Code[pos + 1] == 0x38 || Code[pos + 1] == 0x3A) {
      if (pos + 2 >= window) return false;
      Out.OpcodeSize = 3;
      Out.Opcode = Code[pos + 2];
    } else {
      Out.OpcodeSize = 2;
      Out.Opcode = Code[pos + 1];
    }
  } else {
    Out.Opcode = Code[pos];
  }
  TOpcodeShape shape;
  if (!ShapeOf(Out.OpcodeSize, Out.Opcode, seen[0x66], seen[0x67], Out.RexW, shape)) {
    Out.CutOff = false;
    return false;
  }
  size_t length = pos + static_cast<size_t>(Out.OpcodeSize);
  if (shape.ModRM) {
    const uint8_t modrm = length < window ? Code[length] : 0;
    if (!AddModRM(Code, window, length, Out)) return false;
    // The immediate, read off the register form of the same opcode; the
    // three-byte map 0F 3A carries one immediate byte, 0F 38 none.
    if (Out.OpcodeSize == 3) {
      if (Code[pos + 1] == 0x3A) length += 1;
    } else {
      TByteSet operandPrefixes;
      operandPrefixes[0x66] = seen[0x66];
      length += ModRMOperandLength(operandPrefixes, Out.OpcodeSize, Out.Opcode,
                                   static_cast<uint8_t>(0xC0 | (modrm & 0x38)), 0);
    }
  } else {
    length += static_cast<size_t>(shape.FixedBytes);
    const bool near = (Out.OpcodeSize == 1 && (Out.Opcode == 0xE8 || Out.Opcode == 0xE9)) ||
                      (Out.OpcodeSize == 2 && Out.Opcode >= 0x80 && Out.Opcode <= 0x8F);
    if (near || (Out.OpcodeSize == 1 && IsShortBranch(Out.Opcode))) {
      Out.BranchDisplacementSize = near ? 4 : 1;
      Out.BranchDisplacementAt = static_cast<int32_t>(length) - Out.BranchDisplacementSize;
    }
  }
  if (length > window) return false;
  Out.CutOff = false;
  Out.Length = static_cast<int32_t>(length);
  return true;
}

bool EndsProcedure64(const uint8_t* Code, const TDecodedInstruction64& Instruction) {
  const uint8_t op = Instruction.Opcode;
  if (Instruction.OpcodeSize == 2) return op == 0x0B;  // ud2
  if (Instruction.OpcodeSize != 1) return false;
  switch (op) {
    case 0xC2: case 0xC3: case 0xCA: case 0xCB: case 0xCC: case 0xCF: case 0xE9: case 0xEB: case 0xF4:
      return true;
    case 0xFF: {
      // FF /4 and FF /5: indirect jumps.
      const uint8_t reg = (Code[Instruction.OpcodeAt + 1] >> 3) & 7;
      return reg == 4 || reg == 5;
    }
    default:
      return false;
  }
}

uint32_t CodeLengthToReturn64(const uint8_t* Code, size_t Available, uint32_t Limit) {
  if (Limit == 0) return 0;
  const size_t end = std::min<size_t>(Limit, Available);
  size_t at = 0;
  while (at < end) {
    TDecodedInstruction64 instruction;
    if (!DecodeInstruction64(Code + at, Available - at, instruction)) {
      if (instruction.CutOff) return 1;
      ++at;
      continue;
    }
    at += static_cast<size_t>(instruction.Length);
    if (instruction.OpcodeSize == 1 &&
        (instruction.Opcode == 0xC2 || instruction.Opcode == 0xC3 || instruction.Opcode == 0xCA ||
         instruction.Opcode == 0xCB))
      return static_cast<uint32_t>(at);
  }
  return 1;
}

}  // namespace qm::crashreport
