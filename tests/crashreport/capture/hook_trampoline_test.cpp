// Measuring procedures to their return, and the trampolines of code
// patches: what they copy, how far they jump back, and where their
// branches land.
#include <gtest/gtest.h>

#include "crashreport/capture/hook_trampoline.h"
#include "crashreport/capture/hook_walkers.h"
#include "tests/crashreport/capture/hook_test_bytes.h"

namespace qm::crashreport {
namespace {

using testing::CodeBytes;

// A return counts with its operand: 55, 8B EC and 5D take four bytes, and C2 08 00 makes seven.
// Where no return is found within the limit and the code, the length is 1, but a limit of 0 gives
// 0.
TEST(CodeLengthToReturn, MeasuresThroughTheFirstReturn) {
  struct Case {
    const char* Bytes;
    uint32_t Limit;
    uint32_t Length;
  };
  const Case cases[] = {
      {"55 8B EC 5D C3 90", 6, 5},
      {"55 8B EC 5D C2 08 00 90", 100, 7},
      {"55 8B EC 5D C3", 0, 0},
      {"55 8B EC 90", 4, 1},      // no return
      {"90 90 C3", 2, 1},         // the return starts beyond the limit
      {"90 90 C3", 3, 3},
      {"55 8B EC", 100, 1},       // the code ends before a return
      // mov, enter and leave do not end a procedure
      {"C8 08 00 00 C7 45 FC 00 00 00 00 C6 45 F8 01 C9 C3", 100, 17},
      {"0F 37 C3", 3, 3},         // an unknown opcode is a one-byte step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Bytes);
    const std::vector<uint8_t> code = CodeBytes(c.Bytes);
    EXPECT_EQ(CodeLengthToReturn(code.data(), code.size(), c.Limit), c.Length);
  }
}

// The four bytes are little-endian and joined unsigned; callers cast to int32_t to get the sign,
// so F0 FF FF FF becomes -16.
uint32_t Displacement(const std::vector<uint8_t>& code, size_t at) {
  return static_cast<uint32_t>(code[at]) | static_cast<uint32_t>(code[at + 1]) << 8 |
         static_cast<uint32_t>(code[at + 2]) << 16 | static_cast<uint32_t>(code[at + 3]) << 24;
}

// Where the E9 jump at Offset of a trampoline placed at Address lands.
uintptr_t JumpTarget(const std::vector<uint8_t>& code, uintptr_t address, size_t offset) {
  EXPECT_EQ(code[offset], 0xE9);
  // The displacement counts from the end of the five-byte jump. It is widened with its sign, so a
  // negative one lowers the address.
  return address + offset + 5 + static_cast<int32_t>(Displacement(code, offset + 1));
}

class TrampolineTest : public ::testing::Test {
 protected:
  // Both addresses are only numbers for the arithmetic. The bytes are read from source_, and
  // nothing is placed or run at either address.
  static constexpr uintptr_t kTarget = 0x401000;
  static constexpr uintptr_t kTrampoline = 0x500000;

  bool Build(const char* hex) {
    source_ = CodeBytes(hex);
    return BuildTrampoline(source_.data(), source_.size(), kTarget, kTrampoline, trampoline_);
  }

  std::vector<uint8_t> source_;
  TTrampoline trampoline_;
};

// Instructions of 1, 2 and 3 bytes are taken until the five bytes of a jump are covered, which
// gives 6. The jump back makes 11, and the two trailing 90 bytes are not copied.
TEST_F(TrampolineTest, CopiesWholeInstructionsAndJumpsBack) {
  ASSERT_TRUE(Build("55 8B EC 83 C4 F0 90 90"));
  EXPECT_EQ(trampoline_.CopiedLength, 6u);
  ASSERT_EQ(trampoline_.Code.size(), 11u);
  EXPECT_TRUE(std::equal(source_.begin(), source_.begin() + 6, trampoline_.Code.begin()));
  EXPECT_EQ(JumpTarget(trampoline_.Code, kTrampoline, 6), kTarget + 6);
}

// A short branch has one signed byte of reach, too little to get from the trampoline to the
// procedure. The size is 5 copied bytes, 5 for the jump back and 5 for the stub; the branch's byte
// becomes 8, as 2 + 8 = 10.
TEST_F(TrampolineTest, ShortBranchOutOfTheCopyGoesThroughAStub) {
  ASSERT_TRUE(Build("EB 10 90 90 90 90"));
  ASSERT_EQ(trampoline_.CopiedLength, 5u);
  ASSERT_EQ(trampoline_.Code.size(), 15u);
  EXPECT_EQ(JumpTarget(trampoline_.Code, kTrampoline, 5), kTarget + 5);
  // The branch now lands on the stub after the jump back ...
  EXPECT_EQ(2 + static_cast<int8_t>(trampoline_.Code[1]), 10);
  // ... which goes on to the branch's old target.
  EXPECT_EQ(JumpTarget(trampoline_.Code, kTrampoline, 10), kTarget + 2 + 0x10);
}

// F0 is -16, counted from offset 3 for the loop and from 5 for the jump. Each gets its own
// five-byte stub, at 10 and 15, in the order of the branches.
TEST_F(TrampolineTest, BackwardShortBranchAndLoopGetStubsInOrder) {
  ASSERT_TRUE(Build("90 E2 F0 EB F0 90"));
  ASSERT_EQ(trampoline_.CopiedLength, 5u);
  ASSERT_EQ(trampoline_.Code.size(), 20u);
  EXPECT_EQ(3 + static_cast<int8_t>(trampoline_.Code[2]), 10);
  EXPECT_EQ(5 + static_cast<int8_t>(trampoline_.Code[4]), 15);
  EXPECT_EQ(JumpTarget(trampoline_.Code, kTrampoline, 10), kTarget + 3 - 0x10);
  EXPECT_EQ(JumpTarget(trampoline_.Code, kTrampoline, 15), kTarget + 5 - 0x10);
}

// 74 01 lands at 3, inside the copy. EB 03 lands at 5, the very end, where the jump back stands
// and leads to kTarget + 5, so it needs no stub either.
TEST_F(TrampolineTest, BranchesInsideTheCopyStayAsTheyAre) {
  for (const char* hex : {"74 01 90 90 90 90", "EB 03 90 90 90 90"}) {
    SCOPED_TRACE(hex);
    ASSERT_TRUE(Build(hex));
    ASSERT_EQ(trampoline_.CopiedLength, 5u);
    EXPECT_EQ(trampoline_.Code.size(), 10u);
    EXPECT_TRUE(std::equal(source_.begin(), source_.begin() + 5, trampoline_.Code.begin()));
  }
}

TEST_F(TrampolineTest, NearBranchesReachTheSameAbsoluteTarget) {
  for (const char* hex : {"E9 00 01 00 00", "E8 F0 FF FF FF", "0F 84 00 01 00 00"}) {
    SCOPED_TRACE(hex);
    ASSERT_TRUE(Build(hex));
    const size_t end = trampoline_.CopiedLength;
    // The displacement is the last four bytes of each of these instructions, whether the opcode
    // takes one byte or two. For the E9 case 0x100 becomes 0x100 - 0xFF000, and both reach
    // 0x401105.
    const auto before = static_cast<int32_t>(Displacement(source_, end - 4));
    const auto after = static_cast<int32_t>(Displacement(trampoline_.Code, end - 4));
    EXPECT_EQ(kTrampoline + end + after, kTarget + end + before);
    EXPECT_EQ(trampoline_.Code.size(), end + 5);
  }
}

// In turn: a return after one byte, code that runs out after three, and a call whose fifth byte is
// missing.
TEST_F(TrampolineTest, RefusesCodeThatEndsTooSoon) {
  for (const char* hex : {"C3", "55 8B EC", "90 E8 00 00 00"}) {
    SCOPED_TRACE(hex);
    EXPECT_FALSE(Build(hex));
    EXPECT_EQ(trampoline_.CopiedLength, 0u);
    EXPECT_TRUE(trampoline_.Code.empty());
  }
}

TEST_F(TrampolineTest, RefusesATargetOutOfReach) {
  source_ = CodeBytes("E9 00 01 00 00");
  // 2^40 bytes is far beyond the 2 GiB either way that a signed 32-bit displacement spans.
  const uintptr_t farAway = kTarget + (uintptr_t{1} << 40);
  EXPECT_FALSE(BuildTrampoline(source_.data(), source_.size(), kTarget, farAway, trampoline_));
}

TEST(WriteJump, WritesTheDisplacementFromTheNextInstruction) {
  uint8_t code[5] = {};
  ASSERT_TRUE(WriteJump(code, 0x401000, 0x400FF0));
  EXPECT_EQ(code[0], 0xE9);
  // The next instruction is at 0x401005, and 0x400FF0 lies 0x15 below it.
  EXPECT_EQ(static_cast<int32_t>(Displacement(std::vector<uint8_t>(code, code + 5), 1)), -0x15);
}

}  // namespace
}  // namespace qm::crashreport
