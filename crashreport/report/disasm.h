// The x86 disassembler of the crash report, for 32-bit code and for the
// 64-bit code of x86-64 (REX prefixes, the 64-bit and extended registers,
// RIP-relative addresses shown as the address they reach, lock and repeat
// prefixes kept with the instruction they modify, the common SSE
// instructions): one instruction of machine code becomes one line of
// assembler text, with callbacks through which the caller can put names in
// place of jump targets, addresses, memory references and immediates.
//
// The decoder reads only inside the window of bytes it is given, and never
// more than the 15 bytes an x86 instruction can have: bytes that would need
// more (a cut-off window, a run of prefixes) show as a data line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qm::crashreport {

// The ModRM register numbers 0 to 7.
enum class TRegister : uint8_t { rEax, rEcx, rEdx, rEbx, rEsp, rEbp, rEsi, rEdi };

// The memory reference of the last memory operand:
// Immidiate + ARegister1 * MultiplyReg1 + ARegister2 * MultiplyReg2.
struct TdaRef {
  int32_t MultiplyReg1 = 0;  // scale of ARegister1; 0 when absent
  TRegister ARegister1 = TRegister::rEax;
  int32_t MultiplyReg2 = 0;  // 1 when ARegister2 is used
  TRegister ARegister2 = TRegister::rEax;
  uintptr_t Immidiate = 0;  // displacements and absolute addresses, summed
};

// Each callback receives the operand text the disassembler made in Result
// and may replace it. ValueAddress points at the operand's bytes inside the
// window being decoded.
using TJumpInstrProc = void (*)(void* Param, const uint8_t* ValueAddress,
                                uintptr_t JumpAddress, std::string& Result);
using TCallInstrProc = void (*)(void* Param, const uint8_t* ValueAddress,
                                uintptr_t CallAddress, std::string& Result);
using TAddressRefProc = void (*)(void* Param, const uint8_t* ValueAddress,
                                 uintptr_t RefAddress, std::string& Result);
using TRefProc = void (*)(void* Param, const TdaRef& Ref, int32_t RefSize,
                          std::string& Result);
using TImmidiateDataProc = void (*)(void* Param, const uint8_t* ValueAddress,
                                    int32_t OperandSize, bool Sigend,
                                    std::string& Result);

// Machine code to decode: Length readable bytes at Bytes, which stand at
// Address in the code they were read from (jump targets are computed from
// Address).
struct TCodeWindow {
  const uint8_t* Bytes = nullptr;
  size_t Length = 0;
  uintptr_t Address = 0;
  bool LongMode = false;  // 64-bit code
};

// The mode of this process's own code.
inline constexpr bool kNativeLongMode = sizeof(void*) == 8;

class TDisAsm {
 public:
  TJumpInstrProc OnJumpInstr = nullptr;
  TCallInstrProc OnCallInstr = nullptr;
  TAddressRefProc OnAddressRef = nullptr;
  TRefProc OnRef = nullptr;
  TImmidiateDataProc OnImmidiateData = nullptr;
  void* Param = nullptr;  // handed unchanged to every callback

  // The text of the instruction at the start of Code; Size receives the
  // number of bytes it consumed, prefixes included (at least 1 unless the
  // window is empty, which gives an empty text and Size 0).
  std::string GetInstruction(const TCodeWindow& Code, int32_t& Size) const;
};

}  // namespace qm::crashreport
