// The disassembler's callbacks: what each receives, and that the text it
// returns stands in the line as it is.
#include <gtest/gtest.h>

#include "crashreport/report/disasm.h"
#include "tests/crashreport/capture/hook_test_bytes.h"

namespace qm::crashreport {
namespace {

using testing::CodeBytes;

// What the callbacks saw, and the texts they answer with.
struct Recorder {
  // Holds the texts as they came in, before any replacement. It is not cleared between decodes, so
  // its size counts the calls to Answer over the whole test.
  std::vector<std::string> Seen;
  uintptr_t Target = 0;
  // Counted from the first byte of the window. The start value of -1 is no real offset, so it
  // shows that nothing was recorded.
  ptrdiff_t ValueOffset = -1;
  const uint8_t* Code = nullptr;
  TdaRef Ref;
  int32_t RefSize = -1;
  int32_t OperandSize = -1;
  bool Signed = false;
  // Left empty, it makes Answer record the call and keep the disassembler's own text.
  std::string Answer;
};

Recorder& Of(void* param) { return *static_cast<Recorder*>(param); }

// Serves the call, jump and address callbacks alike. The result comes in holding the default text
// and goes out as the text for the line, so it has to be recorded before it is replaced.
void Answer(void* param, const uint8_t* valueAddress, uintptr_t target, std::string& result) {
  Recorder& r = Of(param);
  r.Seen.push_back(result);
  r.Target = target;
  r.ValueOffset = valueAddress - r.Code;
  if (!r.Answer.empty()) result = r.Answer;
}

class DisAsmCallbackTest : public ::testing::Test {
 protected:
  // The bytes go into a member because Answer measures offsets against them. Code must be set
  // again for each decode, since the new vector may lie elsewhere. Targets in the tests count from
  // the window's address, 0x401000.
  std::string Decode(const std::string& hex, int32_t& size) {
    code_ = CodeBytes(hex);
    recorder_.Code = code_.data();
    disasm_.Param = &recorder_;
    return disasm_.GetInstruction(TCodeWindow{code_.data(), code_.size(), 0x401000}, size);
  }

  TDisAsm disasm_;
  Recorder recorder_;
  std::vector<uint8_t> code_;
};

TEST_F(DisAsmCallbackTest, CallTargetIsTheNextInstructionPlusTheDisplacement) {
  disasm_.OnCallInstr = Answer;
  recorder_.Answer = "Unit.Proc";
  int32_t size = 0;
  EXPECT_EQ(Decode("E8 F0 FF FF FF", size), "call    Unit.Proc");
  // The instruction takes five bytes, so the next one starts at 0x401005; the displacement
  // FFFFFFF0 is -$10, which gives 0x400FF5.
  EXPECT_EQ(recorder_.Target, 0x401005u - 0x10u);
  EXPECT_EQ(recorder_.ValueOffset, 1);
  EXPECT_EQ(recorder_.Seen, std::vector<std::string>{"-$00000010"});
}

TEST_F(DisAsmCallbackTest, JumpsGoToTheJumpCallbackOnly) {
  disasm_.OnJumpInstr = Answer;
  int32_t size = 0;
  EXPECT_EQ(Decode("0F 84 10 00 00 00", size), "jz      +$00000010");
  // Six bytes of instruction and a displacement of $10: 0x401006 + 0x10.
  EXPECT_EQ(recorder_.Target, 0x401016u);
  EXPECT_EQ(Decode("E8 00 00 00 00", size), "call    +$00000000");
  // Still one entry, from the jump: the call added none.
  EXPECT_EQ(recorder_.Seen.size(), 1u);
}

TEST_F(DisAsmCallbackTest, AddressTextsMayBeReplaced) {
  disasm_.OnAddressRef = Answer;
  recorder_.Answer = "SomeGlobal";
  int32_t size = 0;
  EXPECT_EQ(Decode("FF 15 34 12 40 00", size), "call    dword ptr [SomeGlobal]");
  EXPECT_EQ(recorder_.Target, 0x401234u);
  // The address follows the opcode FF and the ModRM byte 15.
  EXPECT_EQ(recorder_.ValueOffset, 2);
  EXPECT_EQ(recorder_.Seen, std::vector<std::string>{"$401234"});
}

// Text from a callback is never read as template directives.
TEST_F(DisAsmCallbackTest, ReplacedTextIsKeptAsItStands) {
  disasm_.OnAddressRef = Answer;
  recorder_.Answer = "@gb#Eb %c.%s";
  int32_t size = 0;
  EXPECT_EQ(Decode("A1 00 10 40 00", size), "mov     eax, dword ptr [@gb#Eb %c.%s]");
  EXPECT_EQ(size, 5);
  // Far longer than an ordinary operand, to show that a long answer is not cut.
  recorder_.Answer = std::string(300, 'n');
  EXPECT_EQ(Decode("A1 00 10 40 00", size), "mov     eax, dword ptr [" + recorder_.Answer + "]");
}

TEST_F(DisAsmCallbackTest, ImmediatesTellTheirSizeAndSign) {
  // Appends instead of replacing, so the expected lines show both the value and the added text.
  disasm_.OnImmidiateData = [](void* param, const uint8_t* valueAddress, int32_t operandSize,
                               bool sigend, std::string& result) {
    Recorder& r = Of(param);
    r.ValueOffset = valueAddress - r.Code;
    r.OperandSize = operandSize;
    r.Signed = sigend;
    result += "  ; 'text'";
  };
  int32_t size = 0;
  EXPECT_EQ(Decode("68 00 10 40 00", size), "push    $00401000  ; 'text'");
  EXPECT_EQ(recorder_.OperandSize, 4);
  EXPECT_FALSE(recorder_.Signed);
  EXPECT_EQ(recorder_.ValueOffset, 1);
  EXPECT_EQ(Decode("83 C0 F8", size), "add     eax, -$08  ; 'text'");
  // The size is that of the immediate as encoded, one byte, although the other operand is the
  // four-byte eax.
  EXPECT_EQ(recorder_.OperandSize, 1);
  EXPECT_TRUE(recorder_.Signed);
}

struct RefCase {
  const char* Bytes;
  TdaRef Expected;
  int32_t Size;
};

TEST_F(DisAsmCallbackTest, MemoryReferencesAreDescribed) {
  disasm_.OnRef = [](void* param, const TdaRef& ref, int32_t refSize, std::string&) {
    Of(param).Ref = ref;
    Of(param).RefSize = refSize;
  };
  using enum TRegister;
  // Expected values run multiplier and register twice, then the displacement. With a SIB byte the
  // index takes the first pair and the base the second: 8E is esi+ecx*4. Without one, the base
  // takes the first pair, as ebx does for 43.
  const RefCase cases[] = {
      {"8B 44 8E 10", {4, rEcx, 1, rEsi, 0x10}, 4},
      {"8A 43 FE", {1, rEbx, 0, rEax, static_cast<uintptr_t>(-2)}, 1},
      {"8B 04 85 00 10 40 00", {4, rEax, 0, rEax, 0x401000}, 4},
      {"A1 00 10 40 00", {0, rEax, 0, rEax, 0x401000}, 4},
      {"8B 8C 24 00 01 00 00", {0, rEax, 1, rEsp, 0x100}, 4},
  };
  for (const RefCase& c : cases) {
    SCOPED_TRACE(c.Bytes);
    // Without this reset a row whose callback did not run could pass on the size left by the row
    // before.
    recorder_.RefSize = -1;
    int32_t size = 0;
    Decode(c.Bytes, size);
    EXPECT_EQ(recorder_.RefSize, c.Size);
    EXPECT_EQ(recorder_.Ref.MultiplyReg1, c.Expected.MultiplyReg1);
    // A multiplier of 0 marks an unused pair; the rEax beside it in the table is a filler and is
    // not compared.
    if (c.Expected.MultiplyReg1 != 0) {
      EXPECT_EQ(recorder_.Ref.ARegister1, c.Expected.ARegister1);
    }
    EXPECT_EQ(recorder_.Ref.MultiplyReg2, c.Expected.MultiplyReg2);
    if (c.Expected.MultiplyReg2 != 0) {
      EXPECT_EQ(recorder_.Ref.ARegister2, c.Expected.ARegister2);
    }
    EXPECT_EQ(recorder_.Ref.Immidiate, c.Expected.Immidiate);
  }
}

}  // namespace
}  // namespace qm::crashreport
