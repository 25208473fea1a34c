// 64-bit code: the REX prefix and the one-byte opcodes whose meaning differs
// from 32-bit code (registers in the opcode with REX.B, operands that are
// 64-bit without REX.W, movsxd, mov with a 64-bit immediate); lock and
// repeat prefixes kept with their instruction, and the two-byte opcodes
// compilers emit there (endbr64, syscall, bswap of the 64-bit registers,
// the common SSE and SSE2 instructions).
// A data line there spans the whole instruction as the code hooks' decoder
// measures it, so that the listing keeps in step with the code.
#include "crashreport/capture/hook_decoder64.h"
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
  if (Opcode == 0xF0) {
    fLock = true;
    return OpcodeTemplate();
  }
  if (Opcode == 0xF2 || Opcode == 0xF3) {
    fRepeat = Opcode;
    return OpcodeTemplate();
  }
  if (Opcode == 0x90 && fRepeat == 0xF3) {
    fRepeatSpent = true;
    return std::string("pause");
  }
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
  // What 64-bit code does not have; C4 and C5 (les and lds in 32-bit code)
  // begin the vector instructions there, which are not decoded.
  switch (Opcode) {
    case 0x06: case 0x07: case 0x0E: case 0x16: case 0x17: case 0x1E: case 0x1F:
    case 0x27: case 0x2F: case 0x37: case 0x3F: case 0x60: case 0x61: case 0x62:
    case 0x82: case 0x9A: case 0xC4: case 0xC5: case 0xCE: case 0xD4: case 0xD5:
    case 0xD6: case 0xEA:
      return std::string("%c.");
    default:
      return std::nullopt;
  }
}

std::optional<std::string> TDisAsmDecoder::LongModeTwoByteTemplate(uint8_t Opcode) {
  if (Opcode == 0x05) return std::string("syscall");
  // The branch-target markers are hint no-ops selected by F3 and their
  // ModRM byte.
  if (Opcode == 0x1E && fRepeat == 0xF3 && (ModRM() == 0xFA || ModRM() == 0xFB)) {
    fRepeatSpent = true;
    return std::string(ModRM() == 0xFA ? "endbr64" : "endbr32");
  }
  if (fRepeat == 0xF3 && (Opcode == 0xB8 || Opcode == 0xBC || Opcode == 0xBD)) {
    fRepeatSpent = true;
    return std::string(Opcode == 0xB8 ? "popcnt  " : Opcode == 0xBC ? "tzcnt   " : "lzcnt   ") + "#Gv , #Ev ";
  }
  const uint8_t prefix = fRepeat != 0 ? fRepeat : fOperandPrefix ? 0x66 : 0;
  if (prefix == 0x66 && (Opcode == 0x6E || Opcode == 0x7E)) {
    fOperandSize = (fRex & kRexW) ? 8 : 4;
    return std::string((fRex & kRexW) ? "movq    " : "movd    ") + (Opcode == 0x6E ? "#Vx , #Ev " : "#Ev , #Vx ");
  }
  if (prefix == 0 && (Opcode == 0x12 || Opcode == 0x16)) {  // the register form moves between halves
    if ((ModRM() >> 6) == 3) return std::string(Opcode == 0x12 ? "movhlps " : "movlhps ") + "#Vx , #Wx ";
    return std::string(Opcode == 0x12 ? "movlps  " : "movhps  ") + "#Vx , #Mq ";
  }
  if (prefix == 0x66 && Opcode >= 0x71 && Opcode <= 0x73) {
    if (std::optional<std::string> text = VectorShiftTemplate(Opcode, Reg())) return text;
  }
  if (const std::string* text = VectorTemplate(prefix, Opcode)) {
    // The prefix selects the instruction; it neither repeats nor sizes.
    fRepeatSpent = fRepeat != 0;
    fOperandSize = (fRex & kRexW) ? 8 : 4;
    return *text;
  }
  // Other MMX opcodes with a 66, F2 or F3 prefix are vector instructions
  // too, shown as data.
  if ((fOperandPrefix || fRepeat != 0) && ((Opcode >= 0x60 && Opcode <= 0x7F) || Opcode >= 0xD0))
    return std::string("%c.");
  if (Opcode >= 0xC8 && Opcode <= 0xCF) return "bswap   " + RegisterInOpcode(Opcode, fOperandSize == 8 ? 8 : 4);
  if (Opcode == 0xC7 && fOperandSize == 8 && Reg() == 1) return std::string("cmpxchg16b #M  ");
  return std::nullopt;
}

// The lock and repeat prefixes as words before the mnemonic.
std::string TDisAsmDecoder::PrefixText() const {
  std::string text = fLock ? "lock " : "";
  if (fRepeat != 0 && !fRepeatSpent) text += fRepeat == 0xF3 ? "rep " : "repne ";
  return text;
}

void TDisAsmDecoder::ConsumeWholeInstruction() {
  TDecodedInstruction64 instruction;
  fConsumed = DecodeInstruction64(fCode.Bytes, fCode.Length, instruction) ? static_cast<size_t>(instruction.Length) : 1;
}

}  // namespace qm::crashreport
