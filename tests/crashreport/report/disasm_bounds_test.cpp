// The disassembler stays inside its window: cut-off instructions and runs
// of prefixes longer than an instruction may be show as one data byte, and
// no byte sequence makes it read past the bytes it was given.
#include <gtest/gtest.h>

#include <memory>

#include "crashreport/report/disasm.h"
#include "tests/crashreport/capture/hook_test_bytes.h"

namespace qm::crashreport {
namespace {

using testing::CodeBytes;

std::string Decode(const std::vector<uint8_t>& code, int32_t& size) {
  return TDisAsm().GetInstruction(TCodeWindow{code.data(), code.size(), 0}, size);
}

TEST(DisAsmBounds, CutOffInstructionShowsItsFirstByteAsData) {
  const char* const cases[] = {"E8 00 00", "8B", "8B 44 24", "C7 05 00 10 40 00 01", "0F"};
  for (const char* hex : cases) {
    SCOPED_TRACE(hex);
    const std::vector<uint8_t> code = CodeBytes(hex);
    int32_t size = 0;
    const std::string text = Decode(code, size);
    EXPECT_EQ(size, 1);
    EXPECT_EQ(text, "DB      $" + std::string(hex, 2) + "  //");
  }
}

TEST(DisAsmBounds, EmptyWindowGivesNothing) {
  int32_t size = -1;
  EXPECT_EQ(Decode({}, size), "");
  EXPECT_EQ(size, 0);
}

TEST(DisAsmBounds, PrefixRunsEndAtTheLongestInstruction) {
  struct Case {
    size_t Prefixes;
    std::string Text;
    int32_t Size;
  };
  const Case cases[] = {
      {14, "nop", 15},
      {15, "DB      $66  //", 1},
      {40, "DB      $66  //", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Prefixes);
    std::vector<uint8_t> code(c.Prefixes, 0x66);
    code.push_back(0x90);
    int32_t size = 0;
    EXPECT_EQ(Decode(code, size), c.Text);
    EXPECT_EQ(size, c.Size);
  }
}

// Every two-byte start, and every opcode with a cut-off tail, decoded from a
// heap block of exactly the window's size, so that the address sanitizer
// sees any read past it.
TEST(DisAsmBounds, NoSequenceReadsPastTheWindow) {
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      for (size_t length : {size_t{2}, size_t{7}}) {
        auto code = std::make_unique<uint8_t[]>(length);
        for (size_t i = 0; i < length; ++i) code[i] = static_cast<uint8_t>(0xA5 + 37 * i);
        code[0] = static_cast<uint8_t>(first);
        code[1] = static_cast<uint8_t>(second);
        int32_t size = 0;
        TDisAsm().GetInstruction(TCodeWindow{code.get(), length, 0x1000}, size);
        ASSERT_GE(size, 1) << first << " " << second;
        ASSERT_LE(static_cast<size_t>(size), length) << first << " " << second;
      }
    }
  }
}

}  // namespace
}  // namespace qm::crashreport
