// The operands of an instruction: registers, ModRM memory references with
// their SIB byte and displacement, immediates, relative targets, absolute
// offsets and far addresses, each handed to the caller's callback before it
// joins the text.
#include <array>

#include "crashreport/report/disasm_decoder.h"

namespace qm::crashreport {

namespace {

// Operand turns one operand letter of a template into text pieces and takes the bytes it needs
// from the instruction as it goes. ModRM, SIB, displacement and immediate must therefore be met in
// the order they are encoded, and the byte address given to a callback is noted before the value
// is read. Memory forms gather registers, scale and displacement in fRef while their text is
// built, and AddMemoryOperand hands both to OnRef. General and xmm register numbers are three bits
// of the code, widened to four by a REX bit.
const std::array<const char*, 8> kRegisters8 = {"al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"};
// With a REX prefix the fifth to eighth byte registers are the low bytes
// of sp, bp, si and di.
const std::array<const char*, 8> kRegisters8Rex = {"al", "cl", "dl", "bl", "spl", "bpl", "sil", "dil"};
const std::array<const char*, 8> kRegisters16 = {"ax", "cx", "dx", "bx", "sp", "bp", "si", "di"};
const std::array<const char*, 8> kRegisters32 = {"eax", "ecx", "edx", "ebx",
                                                 "esp", "ebp", "esi", "edi"};
const std::array<const char*, 8> kRegisters64 = {"rax", "rcx", "rdx", "rbx",
                                                 "rsp", "rbp", "rsi", "rdi"};
const std::array<const char*, 8> kBases16 = {"[bx+si", "[bx+di", "[bp+si", "[bp+di",
                                             "[si",    "[di",    "[bp",    "[bx"};
// Indexed by the reg field. The values 6 and 7 have no entry, which is why Operand checks the size
// before it looks up a name.
const std::array<const char*, 6> kSegments = {"es", "cs", "ss", "ds", "fs", "gs"};


// Moves the value's top bit to bit 63, then shifts back so that the sign fills the upper bits:
// 0xF8 with Bytes 1 is shifted by 56 each way and gives -8. Bytes must be at least 1, since a
// shift by 64 is undefined.
int64_t SignExtended(uint32_t Raw, int32_t Bytes) {
  const int shift = 64 - 8 * Bytes;
  return static_cast<int64_t>(static_cast<uint64_t>(Raw) << shift) >> shift;
}

// "+$" or "-$" and the magnitude of a signed value of Bytes bytes.
std::string SignedText(uint32_t Raw, int32_t Bytes) {
  const int64_t value = SignExtended(Raw, Bytes);
  const uint64_t magnitude =
      value < 0 ? static_cast<uint64_t>(-value) : static_cast<uint64_t>(value);
  // Two digits per byte: 0xF8 as one byte reads "-$08", 0x10 reads "+$10".
  return std::string(value < 0 ? "-$" : "+$") + HexText(magnitude, 2 * Bytes);
}

}  // namespace

// Number 0 to 15; 8 to 15 are the registers REX adds (r8 to r15).
std::string TDisAsmDecoder::RegisterName(uint8_t Number, int32_t Size) const {
  if (Number >= 8) {
    const std::string name = "r" + std::to_string(Number);
    if (Size == 1) return name + "b";
    if (Size == 2) return name + "w";
    return Size == 8 ? name : name + "d";
  }
  // fRex holds the whole prefix byte, so even a bare 0x40 with no bit set is non-zero and selects
  // spl to dil in place of ah to bh.
  if (Size == 1) return fRex != 0 ? kRegisters8Rex[Number] : kRegisters8[Number];
  if (Size == 2) return kRegisters16[Number];
  return Size == 8 ? kRegisters64[Number] : kRegisters32[Number];
}

std::string TDisAsmDecoder::AddressRegister(uint8_t Number) const { return RegisterName(Number, fAddressSize); }

void TDisAsmDecoder::Operand(char Letter, char SizeLetter, char Target) {
  SetDataSize(SizeLetter);
  switch (Letter) {
    case 'E':
    case 'M':
      ModRMOperand();
      break;
    case 'R':  // moves to and from control registers ignore mod
      AddText(RegisterName((ModRM() & 7) | ((fRex & kRexB) ? 8 : 0), fCode.LongMode ? 8 : 4));
      break;
    case 'Q':
      if ((ModRM() >> 6) == 3)
        AddText("MM" + std::to_string(ModRM() & 7));
      else
        ModRMOperand();
      break;
    case 'G':
      AddText(RegisterName(Reg() | ((fRex & kRexR) ? 8 : 0), fDataSize));
      // A register already tells the operand size. A memory operand that follows can set the flag
      // again in AddMemoryOperand, as in movzx from a byte.
      fForceSize = false;
      break;
    case 'I': Immediate(false); break;
    case 'H': Immediate(true); break;
    case 'J': RelativeTarget(Target); break;
    case 'O': MemoryOffset(); break;
    case 'A': FarAddress(SizeLetter); break;
    case 'S':
      if (Reg() < kSegments.size()) AddText(kSegments[Reg()]);
      break;
    case 'C':
    case 'D':
      AddText(std::string{Letter} + std::to_string(Reg()));
      fForceSize = false;
      break;
    case 'P':
      AddText("MM" + std::to_string(Reg()));
      fForceSize = false;
      break;
    case 'V':
      AddText("xmm" + std::to_string(Reg() | ((fRex & kRexR) ? 8 : 0)));
      fForceSize = false;
      break;
    case 'W':
      if ((ModRM() >> 6) == 3)
        AddText("xmm" + std::to_string((ModRM() & 7) | ((fRex & kRexB) ? 8 : 0)));
      else
        ModRMOperand();
      break;
    default:  // implicit operands: no text, no bytes
      break;
  }
}

void TDisAsmDecoder::ModRMOperand() {
  const uint8_t modrm = ModRM();
  const uint8_t mod = modrm >> 6;
  const uint8_t rm = modrm & 7;
  if (mod == 3) {
    AddText(RegisterName(rm | ((fRex & kRexB) ? 8 : 0), fDataSize));
    return;
  }
  // The test uses the three rm bits without REX.B, as the processor does, so rm 5 is RIP-relative
  // here even when REX.B is set. The opening bracket is queued first because RipRelative adds only
  // the address and the closing one.
  if (fCode.LongMode && mod == 0 && rm == 5) {
    AddMemoryOperand(SegmentOverride() + "[");
    RipRelative();
    return;
  }
  AddMemoryOperand(SegmentOverride() + (fAddressSize == 2 ? MemoryReference16(mod, rm)
                                                          : MemoryReference32(mod, rm)));
}

std::string TDisAsmDecoder::MemoryReference32(uint8_t Mod, uint8_t RM) {
  std::string text;
  if (RM == 4) {
    const uint8_t sib = SIB();
    const uint8_t base = sib & 7;
    const uint8_t index = (sib >> 3) & 7;
    const int32_t scale = 1 << (sib >> 6);
    const uint8_t baseNumber = base | ((fRex & kRexB) ? 8 : 0);
    const uint8_t indexNumber = index | ((fRex & kRexX) ? 8 : 0);
    // Base 5 with mod 0 means a 32-bit address and no base register. Displacement reads nothing
    // for mod 0, so those four bytes are not taken twice.
    if (base == 5 && Mod == 0) {
      text = "[" + AbsoluteAddress(4);
    } else {
      text = "[" + AddressRegister(baseNumber);
      fRef.ARegister2 = static_cast<TRegister>(base);
      fRef.MultiplyReg2 = 1;
    }
    // Index 4 means no index, but with REX.X the number is 12 and r12 is a valid one. For SIB 0x88
    // with 32-bit addresses, base 0, index 1 and scale 1 << 2 give "[eax+ecx*4".
    if (indexNumber != 4) {
      text += "+" + AddressRegister(indexNumber);
      if (scale > 1) text += "*" + std::to_string(scale);
      fRef.ARegister1 = static_cast<TRegister>(index);
      fRef.MultiplyReg1 = scale;
    }
  } else if (Mod == 0 && RM == 5) {
    text = "[" + AbsoluteAddress(4);
  } else {
    text = "[" + AddressRegister(RM | ((fRex & kRexB) ? 8 : 0));
    fRef.ARegister1 = static_cast<TRegister>(RM);
    fRef.MultiplyReg1 = 1;
  }
  return text + Displacement(Mod, 4) + "]";
}

std::string TDisAsmDecoder::MemoryReference16(uint8_t Mod, uint8_t RM) {
  const std::string base = (Mod == 0 && RM == 6) ? "[" + AbsoluteAddress(2) : kBases16[RM];
  return base + Displacement(Mod, 2) + "]";
}

std::string TDisAsmDecoder::Displacement(uint8_t Mod, int32_t WideBytes) {
  if (Mod == 1) {
    const uint32_t raw = NextByte();
    fRef.Immidiate += static_cast<uintptr_t>(SignExtended(raw, 1));
    return SignedText(raw, 1);
  }
  // Looks at the sign in the top byte of the little-endian value without consuming it, so the
  // bound is checked first. The bytes F0 FF FF FF read "-$00000010".
  if (Mod == 2 && fCode.LongMode && (Position() + 3 < fCode.Bytes + fLimit) && (Position()[3] & 0x80)) {
    // 64-bit code extends the displacement's sign: a negative one reaches
    // below the register, never an address of its own.
    const uint32_t raw = NextValue(4);
    fRef.Immidiate += static_cast<uintptr_t>(SignExtended(raw, 4));
    return SignedText(raw, 4);
  }
  if (Mod == 2) return "+" + AbsoluteAddress(WideBytes);
  return {};
}

// "$target]" after the caller's "[": the piece stands for the address,
// made once the instruction's length is known.
void TDisAsmDecoder::RipRelative() {
  // Taken before NextValue moves fConsumed past the displacement. An immediate may still follow,
  // so the end of the instruction, from which the displacement counts, is not known yet.
  const size_t offset = fConsumed;
  const auto displacement = static_cast<int32_t>(NextValue(4));
  fPieces.push_back(TPiece{TPiece::TKind::RipTarget, {}, displacement, offset});
  AddText("]");
}

void TDisAsmDecoder::AddMemoryOperand(std::string Text) {
  if (fDataSize != 4 && fDataSize != 0) fForceSize = true;
  if (fOwner.OnRef) fOwner.OnRef(fOwner.Param, fRef, fDataSize, Text);
  // The size is stored now because a later operand can change fDataSize.
  fPieces.push_back(TPiece{TPiece::TKind::SizePlace, {}, fDataSize});
  AddText(Text);
}

std::string TDisAsmDecoder::AbsoluteAddress(int32_t Bytes) {
  const uint8_t* valueAddress = Position();
  const uint32_t value = NextValue(Bytes);
  fRef.Immidiate += value;
  std::string text = "$" + HexText(value, 4);
  if (fOwner.OnAddressRef) fOwner.OnAddressRef(fOwner.Param, valueAddress, value, text);
  return text;
}

int32_t TDisAsmDecoder::ValueBytes() const {
  // An 8-byte operand still has a 4-byte immediate here; mov with a 64-bit one is built in
  // LongModeTemplate.
  return (fDataSize == 1 || fDataSize == 2) ? fDataSize : 4;
}

void TDisAsmDecoder::Immediate(bool Signed) {
  const int32_t bytes = ValueBytes();
  const uint8_t* valueAddress = Position();
  const uint32_t raw = NextValue(bytes);
  std::string text = Signed ? SignedText(raw, bytes) : "$" + HexText(raw, 2 * bytes);
  if (fOwner.OnImmidiateData)
    fOwner.OnImmidiateData(fOwner.Param, valueAddress, bytes, Signed, text);
  AddText(text);
}

void TDisAsmDecoder::RelativeTarget(char Target) {
  const int32_t bytes = ValueBytes();
  const uint8_t* valueAddress = Position();
  const uint32_t raw = NextValue(bytes);
  // fConsumed already includes the displacement, so the sum starts at the next instruction. E8 FB
  // FF FF FF at 0x401000 gives 0x401000 + 5 - 5, a call to itself.
  const uintptr_t target =
      fCode.Address + fConsumed + static_cast<uintptr_t>(SignExtended(raw, bytes));
  std::string text = SignedText(raw, bytes);
  if (Target == 'c' && fOwner.OnCallInstr)
    fOwner.OnCallInstr(fOwner.Param, valueAddress, target, text);
  else if (Target == 'j' && fOwner.OnJumpInstr)
    fOwner.OnJumpInstr(fOwner.Param, valueAddress, target, text);
  AddText(text);
}

void TDisAsmDecoder::MemoryOffset() {
  std::string text = SegmentOverride();
  if (fAddressSize == 8) {
    // The halves are read in two statements because C++ does not fix the order of two reads within
    // one expression, and the low half comes first in the code.
    const uint64_t low = NextValue(4);
    const uint64_t offset = low | (uint64_t(NextValue(4)) << 32);
    text += "[$" + HexText(offset, 16) + "]";
  } else if (fAddressSize == 4) {
    text += "[" + AbsoluteAddress(4) + "]";
  } else {
    const uint32_t offset = NextValue(2);
    fRef.Immidiate += offset;
    text += "[$" + HexText(offset, 4) + "]";
  }
  AddMemoryOperand(text);
}

void TDisAsmDecoder::FarAddress(char SizeLetter) {
  if (SizeLetter != 'p') {
    AddText("???");
    return;
  }
  std::string text = SegmentOverride();
  text += fAddressSize == 2 ? "$" + HexText(NextValue(2), 2) : AbsoluteAddress(4);
  NextValue(2);  // the selector is consumed but not shown
  AddText(text);
}

std::string TDisAsmDecoder::SegmentOverride() const {
  return fSegment.empty() ? std::string() : fSegment + ":";
}

}  // namespace qm::crashreport
