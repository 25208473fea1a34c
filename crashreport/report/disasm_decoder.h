// The state of one disassembled instruction: the template scan that expands
// operands and directives, the operand decoders, and the finishing pass that
// places size words and turns undecoded opcodes into data lines. Used only by
// TDisAsm::GetInstruction; a decoder serves exactly one call.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crashreport/report/disasm.h"
#include "crashreport/report/disasm_hex.h"

namespace qm::crashreport {

// Bits of an x64 REX prefix: 64-bit operand size, and the extension of the
// ModRM reg, SIB index and ModRM rm (or opcode) register fields.
inline constexpr uint8_t kRexW = 8, kRexR = 4, kRexX = 2, kRexB = 1;

class TDisAsmDecoder {
 public:
  TDisAsmDecoder(const TDisAsm& Owner, const TCodeWindow& Code);

  std::string Decode(int32_t& Size);

 private:
  // Thrown when the instruction needs a byte beyond the window or beyond the
  // longest instruction x86 allows.
  struct TOverrun {};

  // The expanded text before the finishing pass. Operand and callback texts
  // are whole pieces, so nothing they contain is read as a directive.
  struct TPiece {
    // RipTarget: a RIP-relative memory operand, whose address is known
    // only once the instruction's length is (Size is the displacement,
    // Offset where its bytes are).
    enum class TKind { Text, SizePlace, Data, RipTarget };
    TKind Kind;
    std::string Text;
    int32_t Size = 0;
    size_t Offset = 0;
  };

  // Reading code (disasm_decoder.cpp).
  const uint8_t* Position() const;
  uint8_t NextByte();
  uint32_t NextValue(int32_t Bytes);
  uint8_t ModRM();
  uint8_t SIB();
  uint8_t Reg();

  // The template of the next opcode byte, after any REX prefix; in 64-bit
  // code the forms whose meaning differs there (disasm_long_mode.cpp).
  std::string OpcodeTemplate();
  std::optional<std::string> LongModeTemplate(uint8_t Opcode);
  std::optional<std::string> LongModeTwoByteTemplate(uint8_t Opcode);
  std::string PrefixText() const;
  void ConsumeWholeInstruction();
  std::string RegisterInOpcode(uint8_t Opcode, int32_t Size);

  // The template scan (disasm_decoder.cpp).
  void Expand(std::string Text);
  std::string Directive(char Kind, char Argument, size_t& Length);
  std::string SizeSuffix(char Digit) const;
  void SetDataSize(char SizeLetter);
  void AddText(std::string_view Text);
  std::string Finish() const;

  // Operands (disasm_operands.cpp).
  void Operand(char Letter, char SizeLetter, char Target);
  void ModRMOperand();
  std::string MemoryReference32(uint8_t Mod, uint8_t RM);
  std::string RegisterName(uint8_t Number, int32_t Size) const;
  std::string AddressRegister(uint8_t Number) const;
  void RipRelative();
  std::string MemoryReference16(uint8_t Mod, uint8_t RM);
  std::string Displacement(uint8_t Mod, int32_t WideBytes);
  void AddMemoryOperand(std::string Text);
  void Immediate(bool Signed);
  void RelativeTarget(char Target);
  void MemoryOffset();
  void FarAddress(char SizeLetter);
  std::string AbsoluteAddress(int32_t Bytes);
  std::string SegmentOverride() const;
  int32_t ValueBytes() const;

  const TDisAsm& fOwner;
  const TCodeWindow fCode;
  const size_t fLimit;
  size_t fConsumed = 0;
  int32_t fOperandSize = 4;
  bool fOperandPrefix = false;  // 66 was met
  int32_t fAddressSize = 4;
  // The REX prefix of 64-bit code: 0 when there is none.
  uint8_t fRex = 0;
  // 64-bit code keeps lock and repeat prefixes with the instruction they
  // modify; a repeat prefix that selects the instruction (endbr64, pause)
  // is spent and not shown.
  bool fLock = false;
  uint8_t fRepeat = 0;
  bool fRepeatSpent = false;
  std::string fSegment;
  std::optional<uint8_t> fModRM;
  std::optional<uint8_t> fSIB;
  int32_t fDataSize = 0;
  bool fForceSize = true;
  TdaRef fRef;
  std::vector<TPiece> fPieces;
};

}  // namespace qm::crashreport
