// The disassembler walks the machine code of this very process in step with
// the code hooks' long-mode decoder, which the assembler section aligns its
// window with: instruction by instruction, through a few thousand bytes of
// the program's own code and of the C++ runtime library's (built optimised,
// as the distribution builds it), both lengths agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <string>

#include "crashreport/capture/hook_decoder64.h"
#include "crashreport/report/disasm.h"
#include "crashreport/report/disasm_tables.h"

namespace qm::crashreport {
namespace {

constexpr size_t kWalkBytes = 4096;

struct RealCode {
  const char* Name;
  const uint8_t* Start;
};

void PrintTo(const RealCode& code, std::ostream* out) { *out << code.Name; }

class DisAsmRealCodeTest : public ::testing::TestWithParam<RealCode> {};

TEST_P(DisAsmRealCodeTest, LengthsAgreeWithTheLongModeDecoder) {
  const uint8_t* const start = GetParam().Start;
  const TDisAsm disasm;
  size_t at = 0;
  int instructions = 0;
  int dataLines = 0;
  while (at < kWalkBytes) {
    const uint8_t* code = start + at;
    const uintptr_t address = reinterpret_cast<uintptr_t>(code);
    int32_t size = 0;
    const std::string text = disasm.GetInstruction(TCodeWindow{code, kWalkBytes - at, address, true}, size);
    TDecodedInstruction64 decoded;
    const int32_t expected = DecodeInstruction64(code, kWalkBytes - at, decoded) ? decoded.Length : 1;
    ASSERT_EQ(size, expected) << "at +" << at << ": " << text;
    if (text.starts_with("DB ")) ++dataLines;
    ++instructions;
    at += static_cast<size_t>(size);
  }
  // Real code, read as instructions, not as a run of data bytes.
  EXPECT_GT(instructions, 500);
  EXPECT_LT(dataLines * 5, instructions);
}

INSTANTIATE_TEST_SUITE_P(
    ThisProcess, DisAsmRealCodeTest,
    ::testing::Values(RealCode{"OwnCode", reinterpret_cast<const uint8_t*>(&FloatingPointTemplate)},
                      RealCode{"RuntimeLibrary", reinterpret_cast<const uint8_t*>(&std::terminate)}),
    [](const ::testing::TestParamInfo<RealCode>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace qm::crashreport
