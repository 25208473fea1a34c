// The long-mode length decoder and the trampoline plan on byte sequences:
// lengths, where displacements stand, what a plan copies, moves and
// refuses.
#include <gtest/gtest.h>

#include <cstring>

#include "crashreport/capture/hook_code_patch.h"
#include "crashreport/capture/hook_decoder64.h"
#include "tests/crashreport/capture/hook_test_bytes.h"

namespace qm::crashreport {
namespace {

using testing::CodeBytes;

struct TDecodeCase {
  const char* bytes;
  bool known;
  int32_t length;
  int32_t ripDisplacementAt;
  int32_t branchDisplacementSize;
};

TEST(Decoder64, LengthsAndDisplacements) {
  const TDecodeCase cases[] = {
      {"F3 0F 1E FA", true, 4, 0, 0},                       // branch-target marker
      {"55", true, 1, 0, 0},                                // push rbp
      {"48 89 E5", true, 3, 0, 0},                          // mov rbp, rsp
      {"48 83 EC 20", true, 4, 0, 0},                       // sub rsp, 32
      {"41 57", true, 2, 0, 0},                             // push r15
      {"48 B8 01 02 03 04 05 06 07 08", true, 10, 0, 0},    // mov rax, imm64
      {"B8 01 02 03 04", true, 5, 0, 0},                    // mov eax, imm32
      {"48 8B 05 10 00 00 00", true, 7, 3, 0},              // mov rax, [rip+16]
      {"48 8D 3D F0 FF FF FF", true, 7, 3, 0},              // lea rdi, [rip-16]
      {"C7 05 10 00 00 00 01 00 00 00", true, 10, 2, 0},    // mov dword [rip+16], 1
      {"48 8B 04 25 00 10 00 00", true, 8, 0, 0},           // mov rax, [abs32] (SIB, no base)
      {"0F 1F 44 00 00", true, 5, 0, 0},                    // nop dword [rax+rax]
      {"66 0F 1F 84 00 00 00 00 00", true, 9, 0, 0},        // nop word [rax+rax+0]
      {"66 0F 3A 0F C1 08", true, 6, 0, 0},                 // palignr xmm0, xmm1, 8
      {"66 0F 38 00 C1", true, 5, 0, 0},                    // pshufb xmm0, xmm1
      {"66 0F 6C C1", true, 4, 0, 0},                       // punpcklqdq xmm0, xmm1
      {"66 41 0F 6D C0", true, 5, 0, 0},                    // punpckhqdq xmm0, xmm8
      {"66 0F D6 44 24 08", true, 6, 0, 0},                 // movq [rsp+8], xmm0
      {"F3 0F E6 C1", true, 4, 0, 0},                       // cvtdq2pd xmm0, xmm1
      {"F3 48 0F B8 C7", true, 5, 0, 0},                    // popcnt rax, rdi
      {"E8 00 00 00 00", true, 5, 0, 4},                    // call rel32
      {"0F 84 10 00 00 00", true, 6, 0, 4},                 // je rel32
      {"74 10", true, 2, 0, 1},                             // je rel8
      {"48 A1 01 02 03 04 05 06 07 08", true, 10, 0, 0},    // mov rax, [moffs64]
      {"C5 F8 77", true, 3, 0, 0},                          // vzeroupper (VEX)
      {"C5 FD 74 0F", true, 4, 0, 0},                       // vpcmpeqb ymm1, ymm0, [rdi]
      {"C5 FA 6F 05 10 00 00 00", true, 8, 4, 0},           // vmovdqu xmm0, [rip+16]
      {"C4 E2 7D 00 C1", true, 5, 0, 0},                    // vpshufb ymm0, ymm0, ymm1
      {"C4 E3 7D 18 C1 01", true, 6, 0, 0},                 // vinsertf128 ymm0, ymm0, xmm1, 1
      {"C5 F9 70 C1 1B", true, 5, 0, 0},                    // vpshufd xmm0, xmm1, 0x1b
      {"62 F1 FE 28 6F 06", true, 6, 0, 0},                 // vmovdqu64 ymm0, [rsi]
      {"62 F1 7D 48 74 4F 01", true, 7, 0, 0},              // vpcmpeqb k1, zmm0, [rdi+0x40]
      {"C4 E0 7D 00 C1", false, 1, 0, 0},                   // a VEX map that does not exist
      {"C5 F8", false, 1, 0, 0},                            // cut off
      {"06", false, 1, 0, 0},                               // push es: none in long mode
      {"0F 0B", true, 2, 0, 0},                             // ud2
  };
  for (const TDecodeCase& c : cases) {
    const std::vector<uint8_t> code = CodeBytes(c.bytes);
    TDecodedInstruction64 decoded;
    EXPECT_EQ(DecodeInstruction64(code.data(), code.size(), decoded), c.known) << c.bytes;
    EXPECT_EQ(decoded.Length, c.length) << c.bytes;
    EXPECT_EQ(decoded.RipDisplacementAt, c.ripDisplacementAt) << c.bytes;
    EXPECT_EQ(decoded.BranchDisplacementSize, c.branchDisplacementSize) << c.bytes;
  }
}

TEST(Decoder64, CodeLengthToReturnStopsAtTheFirstReturn) {
  const std::vector<uint8_t> code = CodeBytes("55 48 89 E5 C7 45 FC 00 00 00 00 5D C3 CC CC");
  EXPECT_EQ(CodeLengthToReturn64(code.data(), code.size(), 64), 13u);
  EXPECT_EQ(CodeLengthToReturn64(code.data(), code.size(), 0), 0u);
  EXPECT_EQ(CodeLengthToReturn64(code.data(), 5, 64), 1u);
}

int32_t Rel32At(const std::vector<uint8_t>& code, size_t at) {
  int32_t value = 0;
  std::memcpy(&value, code.data() + at, 4);
  return value;
}

constexpr uintptr_t kCodeAt = 0x401000;
constexpr uintptr_t kTrampolineAt = 0x300000;

TEST(TrampolinePlan, CopiesWholeInstructionsAndJumpsBack) {
  const std::vector<uint8_t> code = CodeBytes("F3 0F 1E FA 55 48 89 E5 C3");
  TTrampolinePlan plan;
  ASSERT_EQ(PlanTrampoline64(code.data(), code.size(), kCodeAt, kTrampolineAt, plan), "");
  EXPECT_EQ(plan.Displaced, 5u);
  ASSERT_EQ(plan.Code.size(), 5u + 14u);
  EXPECT_TRUE(std::equal(code.begin(), code.begin() + 5, plan.Code.begin()));
  // jmp [rip+0] and the absolute address of the sixth byte.
  EXPECT_EQ(plan.Code[5], 0xFF);
  EXPECT_EQ(plan.Code[6], 0x25);
  uint64_t back = 0;
  std::memcpy(&back, plan.Code.data() + 11, 8);
  EXPECT_EQ(back, kCodeAt + 5);
}

TEST(TrampolinePlan, MovedOperandsAndBranchesReachWhatTheyReachedBefore) {
  // mov rax, [rip+0x20]; je +0x10 (short, becomes near); call rel32.
  const std::vector<uint8_t> code = CodeBytes("48 8B 05 20 00 00 00 74 10 E8 00 01 00 00");
  TTrampolinePlan plan;
  ASSERT_EQ(PlanTrampoline64(code.data(), code.size(), kCodeAt, kTrampolineAt, plan), "");
  EXPECT_EQ(plan.Displaced, 7u);
  EXPECT_EQ(kTrampolineAt + 7 + Rel32At(plan.Code, 3), kCodeAt + 7 + 0x20);

  const std::vector<uint8_t> branches = CodeBytes("74 10 E8 00 01 00 00");
  ASSERT_EQ(PlanTrampoline64(branches.data(), branches.size(), kCodeAt, kTrampolineAt, plan), "");
  EXPECT_EQ(plan.Displaced, 7u);
  EXPECT_EQ(plan.Code[0], 0x0F);
  EXPECT_EQ(plan.Code[1], 0x84);
  EXPECT_EQ(kTrampolineAt + 6 + Rel32At(plan.Code, 2), kCodeAt + 2 + 0x10);
  EXPECT_EQ(plan.Code[6], 0xE8);
  EXPECT_EQ(kTrampolineAt + 11 + Rel32At(plan.Code, 7), kCodeAt + 7 + 0x100);
}

TEST(TrampolinePlan, RefusesWhatCannotBeMovedWhole) {
  const struct {
    const char* bytes;
    const char* why;
  } cases[] = {
      {"31 C0 C3 CC CC CC", "ends"},              // a function of three bytes
      {"E2 10 90 90 90 90", "cannot be moved"},   // loop has no near form
      {"EB 01 90 90 90 90 90", "ends"},           // a jump away after two bytes
      {"74 01 90 90 90 90 90", "into the displaced"},
      {"0F 0F C1 90 90 90", "cannot be decoded"},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> code = CodeBytes(c.bytes);
    TTrampolinePlan plan;
    const std::string why = PlanTrampoline64(code.data(), code.size(), kCodeAt, kTrampolineAt, plan);
    EXPECT_NE(why.find(c.why), std::string::npos) << c.bytes << ": " << why;
    EXPECT_TRUE(plan.Code.empty());
  }
  // A rip-relative operand beyond 2 GB of the trampoline.
  const std::vector<uint8_t> far = CodeBytes("48 8B 05 00 00 00 70");
  TTrampolinePlan plan;
  EXPECT_NE(PlanTrampoline64(far.data(), far.size(), kCodeAt, 0x7F0000000000, plan), "");
}

}  // namespace
}  // namespace qm::crashreport
