// 64-bit code: the REX prefix and the one-byte opcodes whose meaning differs
// from 32-bit code (registers in the opcode with REX.B, operands that are
// 64-bit without REX.W, movsxd, mov with a 64-bit immediate).
#include "crashreport/report/disasm_decoder.h"
#include "crashreport/report/disasm_tables.h"

namespace qm::crashreport {

namespace {


bool IsRex(uint8_t Byte) { return (Byte & 0xF0) == 0x40; }

// Group 5 (0xFF) calls, jumps and pushes take 64-bit operands.
bool IsNearBranchOrPush(uint8_t Reg) { return Reg == 2 || Reg == 4 || Reg == 6; }

}  // namespace

std::string TDisAsmDecoder::OpcodeTemplate() {
  uint8_t opcode = NextByte();
  if (!fCode.LongMode) return OneByteTemplate(opcode);
  if (IsRex(opcode)) {
    fRex = opcode;
    if (fRex & kRexW) fOperandSize = 8;
    opcode = NextByte();
  }
  if (std::optional<std::string> text = LongModeTemplate(opcode)) return *text;
  return OneByteTemplate(opcode);
}

std::string TDisAsmDecoder::RegisterInOpcode(uint8_t Opcode, int32_t Size) {
  return RegisterName(static_cast<uint8_t>((Opcode & 7) | ((fRex & kRexB) ? 8 : 0)), Size);
}

std::optional<std::string> TDisAsmDecoder::LongModeTemplate(uint8_t Opcode) {
  const int32_t stackSize = fOperandSize == 2 ? 2 : 8;
  if (Opcode >= 0x50 && Opcode <= 0x57) return "push    " + RegisterInOpcode(Opcode, stackSize);
  if (Opcode >= 0x58 && Opcode <= 0x5F) return "pop     " + RegisterInOpcode(Opcode, stackSize);
  if (Opcode == 0x63) return std::string("movsxd  #Gv , #Ed ");
  if (Opcode == 0x90 && !(fRex & kRexB)) return std::string("nop");
  if (Opcode >= 0x90 && Opcode <= 0x97)
    return "xchg    " + RegisterName(0, fOperandSize) + ", " + RegisterInOpcode(Opcode, fOperandSize);
  if (Opcode >= 0xB0 && Opcode <= 0xB7) return "mov     " + RegisterInOpcode(Opcode, 1) + ", #Ib ";
  if (Opcode >= 0xB8 && Opcode <= 0xBF) {
    if (fOperandSize != 8) return "mov     " + RegisterInOpcode(Opcode, fOperandSize) + ", #Iv ";
    const uint64_t low = NextValue(4);
    const uint64_t value = low | (uint64_t(NextValue(4)) << 32);
    return "mov     " + RegisterInOpcode(Opcode, 8) + ", $" + HexText(value, 16);
  }
  if (Opcode == 0x8F && fOperandSize != 2) fOperandSize = 8;
  if (Opcode == 0xFF && fOperandSize != 2 && IsNearBranchOrPush(Reg())) fOperandSize = 8;
  // What 64-bit code does not have.
  switch (Opcode) {
    case 0x06: case 0x07: case 0x0E: case 0x16: case 0x17: case 0x1E: case 0x1F:
    case 0x27: case 0x2F: case 0x37: case 0x3F: case 0x60: case 0x61: case 0x62:
    case 0x82: case 0x9A: case 0xCE: case 0xD4: case 0xD5: case 0xD6: case 0xEA:
      return std::string("%c.");
    default:
      return std::nullopt;
  }
}

}  // namespace qm::crashreport
