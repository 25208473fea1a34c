// The assembler section's operand texts: procedure and class names for
// targets and addresses, and the text that 32-bit immediates point to.
#include <gtest/gtest.h>

#include "crashreport/report/asmsection.h"
#include "tests/crashreport/capture/hook_test_bytes.h"
#include "tests/crashreport/report/asmsection_test_fakes.h"

namespace qm::crashreport {
namespace {

using testing::CodeBytes;
using testing::FakeLocations;
using testing::FakeMemory;

// Checks the texts that the two operand callbacks give, first by calling them directly and then
// through a whole listing built by BuildAssemblerSection. The fixture fills fake procedures, an
// object and a jump stub, and the tests add the memory regions they need. Both callbacks get the
// shared sources as their context and rewrite a text in place, so a case with nothing to add
// expects its input back.
class AsmOperandTest : public ::testing::Test {
 protected:
  AsmOperandTest() {
    locations_.Procedures = {
        {0x401000, 0x401010, "Unit1.pas", "TForm1", "Click", {{0, 20}, {3, 21}, {6, 22}, {8, 23}}},
        {0x401010, 0x401020, "Helpers", "", "Run", {{0, 5}}},
    };
    memory_.Objects[0x40A000] = "TMyObject";
    memory_.JumpStubs[0x409000] = 0x401010;
  }

  // The result starts as a plain displacement, so getting that text back shows that no name was
  // found.
  std::string Name(uintptr_t target) {
    std::string result = "+$00000010";
    DisAsmNameCallback(&sources_, nullptr, target, result);
    return result;
  }

  std::string String(const std::string& immediate, int32_t size = 4, bool sigend = false) {
    std::string result = immediate;
    DisAsmStringCallback(&sources_, nullptr, size, sigend, result);
    return result;
  }

  FakeMemory memory_;
  FakeLocations locations_;
  // Must stay declared after memory_ and locations_, since members are initialized in that order.
  // The lookup is taken before the constructor body fills Procedures.
  TAsmSectionSources sources_{memory_, locations_.Lookup()};
};

TEST_F(AsmOperandTest, TargetsAreNamedByProcedureObjectOrNotAtAll) {
  struct Case {
    uintptr_t Target;
    const char* Text;
  };
  const Case cases[] = {
      {0x401000, "Unit1.TForm1.Click"},            // first line of the procedure
      {0x401003, "Unit1.TForm1.Click"},            // line offset 1
      {0x40100D, "Unit1.TForm1.Click (Line=23)"},  // line offset 3
      {0x401010, "Helpers.Run"},
      {0x409000, "Helpers.Run"},                   // through a jump stub
      {0x40A000, "TMyObject"},
      {0x50A000, "+$00000010"},                    // nothing known there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Target);
    EXPECT_EQ(Name(c.Target), c.Text);
  }
}

TEST_F(AsmOperandTest, ImmediatesShowTheTextTheyPointTo) {
  // One character more than is shown, so the text is cut to 32 and marked with dots.
  const std::string thirtyThree(33, 'x');
  memory_.AddRegion(0x403000, {'h', 'e', 'l', 'l', 'o', 0});
  memory_.AddRegion(0x403100, {'a', 'b', '\n', 'c', 'd', 0});
  memory_.AddRegion(0x403200, std::vector<uint8_t>(thirtyThree.begin(), thirtyThree.end()));
  memory_.AddRegion(0x403300, {'e', 'n', 'd'});
  struct Case {
    std::string Immediate;
    int32_t Size;
    bool Signed;
    std::string Text;
  };
  // The dots after the quote mean that no terminating zero was reached. Signed, two-byte and
  // non-numeric operands stay as they are, even where the address holds text.
  const Case cases[] = {
      {"$00403000", 4, false, "$00403000  ; 'hello'"},
      {"$00403100", 4, false, "$00403100  ; 'ab.cd'"},
      {"$00403200", 4, false, "$00403200  ; '" + std::string(32, 'x') + "'..."},
      {"$00403300", 4, false, "$00403300  ; 'end'..."},  // unreadable after it
      {"$00000010", 4, false, "$00000010  ; ''..."},
      {"+$00403000", 4, true, "+$00403000"},
      {"$0030", 2, false, "$0030"},
      {"Name", 4, false, "Name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Immediate);
    EXPECT_EQ(String(c.Immediate, c.Size, c.Signed), c.Text);
  }
}

TEST_F(AsmOperandTest, ListingShowsNamesAndStrings) {
  std::vector<uint8_t> code = CodeBytes("55 8B EC 68 00 30 40 00 E8 00 00 00 00 5D C3 90");
  memory_.AddRegion(0x401000, code);
  memory_.AddRegion(0x403000, {'h', 'e', 'l', 'l', 'o', 0});
  // The call at 0x401008 goes to 0x40100D.
  std::string text, header;
  BuildAssemblerSection(0x401008, "Assembler", sources_, text, header);
  const std::string expected =
      "; Unit1.TForm1.Click (Line=20 - Offset=0)\r\n"
      "; ---------------------------------------\r\n"
      "00401000  push    ebp\r\n"
      "00401001  mov     ebp, esp\r\n"
      ";\r\n"
      "; Line=21 - Offset=1\r\n"
      "; ------------------\r\n"
      "00401003  push    $00403000                     ; 'hello'\r\n"
      ";\r\n"
      "; Line=23 - Offset=3\r\n"
      "; ------------------\r\n"
      "00401008  call    Unit1.TForm1.Click (Line=23)  ; <-- EXCEPTION\r\n"
      "0040100D  pop     ebp\r\n"
      "0040100E  ret\r\n";
  EXPECT_EQ(text, expected);
  // The rule is as wide as the longest line, the call: 46 characters of code, two spaces and the
  // 15 of the marker.
  EXPECT_EQ(header, "Assembler:\r\n" + std::string(63, '-'));
}

}  // namespace
}  // namespace qm::crashreport
