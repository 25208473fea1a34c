// The instruction-length decoder: lengths by opcode class, ModRM and SIB
// forms, prefixes, unknown opcodes, and instructions cut off by the window.
#include <gtest/gtest.h>

#include <memory>

#include "crashreport/capture/hook_decoder.h"
#include "tests/crashreport/capture/hook_test_bytes.h"

namespace qm::crashreport {
namespace {

using testing::CodeBytes;

// One row of the table: the instruction in hex, whether the decoder accepts it, and the length it
// must give. Refused rows still expect a length, and it is 1.
struct LengthCase {
  const char* Bytes;
  bool Known;
  int32_t Length;
};

// GoogleTest finds this by argument-dependent lookup and names a failing row by its hex bytes
// instead of dumping the struct's memory.
void PrintTo(const LengthCase& c, std::ostream* out) { *out << c.Bytes; }

class InstructionLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(InstructionLengthTest, DecodesTheLength) {
  // Trailing bytes that no case uses, so that a length too long shows.
  std::vector<uint8_t> code = CodeBytes(GetParam().Bytes);
  // Sixteen bytes exceed the 15-byte limit of an x86 instruction, so a refused row is refused for
  // its opcode and not for lack of bytes.
  code.insert(code.end(), 16, 0x90);
  // No row expects -1, so a refusal that left the length unwritten would fail too.
  int32_t length = -1;
  EXPECT_EQ(GetInstructionLength(code.data(), code.size(), length), GetParam().Known);
  EXPECT_EQ(length, GetParam().Length);
}

// Many rows differ in one property only. B8 takes a four-byte immediate (1 + 4 = 5), but after 66
// a two-byte one (1 + 1 + 2 = 4). F6 C0 carries an immediate and F6 D0 does not, because the
// middle bits of ModRM select the operation. In 8B 04 25 the SIB base 5 with mod 0 adds four
// displacement bytes: 1 + 1 + 1 + 4 = 7.
const LengthCase kLengths[] = {
    {"8B C0", true, 2},
    {"66 B8 34 12", true, 4},
    {"B8 78 56 34 12", true, 5},
    {"0F 84 00 01 00 00", true, 6},
    {"66 0F 84 00 01", true, 5},
    {"C7 05 00 10 40 00 01 00 00 00", true, 10},
    {"66 C7 05 00 10 40 00 01 00", true, 9},
    {"F6 C0 01", true, 3},
    {"F6 D0", true, 2},
    {"F7 C1 00 01 00 00", true, 6},
    {"66 F7 C1 00 01", true, 5},
    {"8B 04 25 00 10 40 00", true, 7},
    {"8B 44 24 08", true, 4},
    {"8B 84 24 00 01 00 00", true, 7},
    {"8B 45 08", true, 3},
    {"8B 05 00 10 40 00", true, 6},
    {"8B 80 00 10 00 00", true, 6},
    {"67 8B 06 34 12", true, 5},
    {"67 8B 46 08", true, 4},
    {"67 8B 07", true, 3},
    {"69 C0 10 00 00 00", true, 6},
    {"66 69 C0 10 00", true, 5},
    {"83 C4 F0", true, 3},
    {"0F BA E0 05", true, 4},
    {"0F A4 C1 03", true, 4},
    {"0F B6 C0", true, 3},
    {"A1 00 10 40 00", true, 5},
    {"66 A1 00 10 40 00", true, 6},
    {"C2 08 00", true, 3},
    {"C8 10 00 00", true, 4},
    {"9A 00 10 40 00 08 00", true, 7},
    {"E8 00 00 00 00", true, 5},
    {"EB FE", true, 2},
    {"64 8B 05 00 00 00 00", true, 7},
    {"F1", true, 1},
    {"0F 0B", false, 1},
    {"0F 0F", false, 1},
    {"66 0F 0B", false, 1},
};
INSTANTIATE_TEST_SUITE_P(Opcodes, InstructionLengthTest, ::testing::ValuesIn(kLengths));

TEST(InstructionLength, CutOffByTheWindowIsNotAnInstruction) {
  // Each case stops before a different part: displacement, ModRM, SIB, second opcode byte, opcode
  // after a prefix, or the last immediate bytes.
  const char* const cases[] = {"E8 00 00", "8B", "8B 44", "0F", "66", "C7 05 00 10 40 00 01"};
  for (const char* hex : cases) {
    SCOPED_TRACE(hex);
    const std::vector<uint8_t> code = CodeBytes(hex);
    TDecodedInstruction decoded;
    EXPECT_FALSE(DecodeInstruction(code.data(), code.size(), decoded));
    // CutOff tells a window that is too short from an unknown opcode; the length is 1 in both
    // cases.
    EXPECT_TRUE(decoded.CutOff);
    EXPECT_EQ(decoded.Length, 1);
  }
}

TEST(InstructionLength, PrefixRunsEndAtTheLongestInstruction) {
  // Fourteen prefixes and the one-byte nop make exactly 15 bytes, the longest instruction allowed;
  // one prefix more makes 16 and is refused.
  for (size_t prefixes : {size_t{14}, size_t{15}, size_t{100}}) {
    SCOPED_TRACE(prefixes);
    std::vector<uint8_t> code(prefixes, 0x2E);
    code.push_back(0x90);
    int32_t length = 0;
    const bool known = GetInstructionLength(code.data(), code.size(), length);
    EXPECT_EQ(known, prefixes == 14);
    EXPECT_EQ(length, prefixes == 14 ? 15 : 1);
  }
}

TEST(InstructionLength, DescribesTheOpcode) {
  const std::vector<uint8_t> code = CodeBytes("66 0F 84 00 01");
  TDecodedInstruction decoded;
  ASSERT_TRUE(DecodeInstruction(code.data(), code.size(), decoded));
  EXPECT_EQ(decoded.PrefixCount, 1);
  EXPECT_EQ(decoded.OpcodeSize, 2);
  // Opcode holds the byte after the 0F escape, which only OpcodeSize reveals.
  EXPECT_EQ(decoded.Opcode, 0x84);
  EXPECT_TRUE(decoded.OperandSizePrefix);
}

// Every two-byte start decoded from a heap block of exactly the window's
// size, so that the address sanitizer sees any read past it.
TEST(InstructionLength, NoSequenceReadsPastTheWindow) {
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      for (size_t window : {size_t{2}, size_t{3}}) {
        auto code = std::make_unique<uint8_t[]>(window);
        code[0] = static_cast<uint8_t>(first);
        code[1] = static_cast<uint8_t>(second);
        // As a ModRM byte, 04 asks for a SIB byte, which would lie just past the three-byte
        // window.
        if (window > 2) code[2] = 0x04;
        int32_t length = 0;
        // The result is ignored because both outcomes are legitimate here; only the bounds of the
        // length count, and they hold for refusals as well.
        GetInstructionLength(code.get(), window, length);
        ASSERT_GE(length, 1);
        ASSERT_LE(static_cast<size_t>(length), window) << first << " " << second;
      }
    }
  }
}

}  // namespace
}  // namespace qm::crashreport
