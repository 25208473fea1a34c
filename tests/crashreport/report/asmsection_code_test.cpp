// The assembler section's alignment walk measures 64-bit code with the code
// hooks' long-mode decoder: the branch-target marker, multi-byte no-ops and
// locked two-byte opcodes, which compilers put at and between procedures,
// are each one whole instruction; a byte no one can decode is a step of one.
#include <gtest/gtest.h>

#include "crashreport/report/asmsection_code.h"
#include "tests/crashreport/capture/hook_test_bytes.h"
#include "tests/crashreport/report/asmsection_test_fakes.h"

namespace qm::crashreport {
namespace {

struct TLengthCase {
  const char* code;
  bool known;
  int32_t length;
};

TEST(AssemblerSectionWalk, LongModeInstructionsAreMeasuredWhole) {
  const TLengthCase cases[] = {
      {"F3 0F 1E FA", true, 4},                      // endbr64
      {"0F 1F 44 00 00", true, 5},                   // nop dword [rax+rax]
      {"66 2E 0F 1F 84 00 00 00 00 00", true, 10},  // nop word cs:[rax+rax]
      {"F0 0F B1 13", true, 4},                      // lock cmpxchg [rbx], edx
      {"48 8B 05 10 00 00 00", true, 7},             // mov rax, [rip+16]
      {"0F 0B", true, 2},                            // ud2
      {"D6", false, 1},
  };
  for (const TLengthCase& c : cases) {
    SCOPED_TRACE(c.code);
    testing::FakeMemory memory;
    memory.AddRegion(0x401000, testing::CodeBytes(c.code));
    const TCodeSnapshot code(memory, 0x401000, 0x401000, true);
    int32_t length = 0;
    EXPECT_EQ(code.InstructionLength(0x401000, length), c.known);
    EXPECT_EQ(length, c.length);
  }
}

}  // namespace
}  // namespace qm::crashreport
