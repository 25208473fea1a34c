// The assembler section's listing: the window around the exception, the
// procedure comment blocks and the cut before the exception's procedure,
// the marker, the end after a return, aligned comments and the header.
#include <gtest/gtest.h>

#include "crashreport/report/asmsection.h"
#include "tests/crashreport/capture/hook_test_bytes.h"
#include "tests/crashreport/report/asmsection_test_fakes.h"

namespace qm::crashreport {
namespace {

using testing::CodeBytes;
using testing::FakeLocations;
using testing::FakeMemory;

std::vector<std::string> ListingLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "the text ends without a line break";
  return lines;
}

std::vector<uint8_t> Repeated(const std::string& hex, size_t times) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < times; ++i) {
    const std::vector<uint8_t> one = CodeBytes(hex);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  return bytes;
}

class AssemblerSectionTest : public ::testing::Test {
 protected:
  void Build(uintptr_t exceptionAddress) {
    const TAsmSectionSources sources{memory_, locations_.Lookup()};
    BuildAssemblerSection(exceptionAddress, "Assembler Information", sources, text_, header_);
  }

  FakeMemory memory_;
  FakeLocations locations_;
  std::string text_;
  std::string header_;
};

// Two procedures, the exception in the second: the listing begins with the
// second one's comment block and ends with its return.
TEST_F(AssemblerSectionTest, ListsTheExceptionsProcedureWithItsLines) {
  std::vector<uint8_t> code = CodeBytes("55 8B EC 5D C3  55 8B EC 8B 45 08 8B 00 5D C3");
  code.resize(0x100, 0x90);
  memory_.AddRegion(0x401000, code);
  locations_.Procedures = {
      {0x401000, 0x401005, "Unit1.pas", "", "A", {{0, 10}, {3, 11}}},
      {0x401005, 0x401010, "Unit1.pas", "TForm1", "B", {{0, 20}, {3, 21}, {6, 22}, {8, 23}}},
  };
  Build(0x40100B);
  const std::vector<std::string> expected = {
      "; Unit1.TForm1.B (Line=20 - Offset=0)",
      "; -----------------------------------",
      "00401005  push    ebp",
      "00401006  mov     ebp, esp",
      ";",
      "; Line=21 - Offset=1",
      "; ------------------",
      "00401008  mov     eax, [ebp+$08]",
      ";",
      "; Line=22 - Offset=2",
      "; ------------------",
      "0040100B  mov     eax, [eax]      ; <-- EXCEPTION",
      ";",
      "; Line=23 - Offset=3",
      "; ------------------",
      "0040100D  pop     ebp",
      "0040100E  ret",
  };
  EXPECT_EQ(ListingLines(text_), expected);
  EXPECT_EQ(header_, "Assembler Information:\r\n" + std::string(49, '-'));
}

TEST_F(AssemblerSectionTest, WithoutLocationsThereAreNoComments) {
  std::vector<uint8_t> code = CodeBytes("55 8B EC 8B 00 C3 90 90");
  memory_.AddRegion(0x401000, code);
  Build(0x401003);
  const std::vector<std::string> expected = {
      "00401000  push    ebp",
      "00401001  mov     ebp, esp",
      "00401003  mov     eax, [eax]  ; <-- EXCEPTION",
      "00401005  ret",
  };
  EXPECT_EQ(ListingLines(text_), expected);
}

// An exception 20 bytes after the readable region starts: the listing starts
// at the region, with the five whole instructions before the exception.
TEST_F(AssemblerSectionTest, WindowBeginsWhereTheCodeBecomesReadable) {
  std::vector<uint8_t> code = Repeated("8B 44 24 08", 5);
  const std::vector<uint8_t> rest = CodeBytes("8B 00 C3 90");
  code.insert(code.end(), rest.begin(), rest.end());
  memory_.AddRegion(0x402000, code);
  Build(0x402014);
  const std::vector<std::string> lines = ListingLines(text_);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "00402000  mov     eax, [esp+$08]");
  EXPECT_EQ(lines[5], "00402014  mov     eax, [eax]      ; <-- EXCEPTION");
}

TEST_F(AssemblerSectionTest, AtMostTenInstructionsOnEachSide) {
  memory_.AddRegion(0x403000, std::vector<uint8_t>(200, 0x90));
  Build(0x403064);
  const std::vector<std::string> lines = ListingLines(text_);
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[0], "0040305A  nop");
  EXPECT_EQ(lines[10], "00403064  nop  ; <-- EXCEPTION");
  EXPECT_EQ(lines[20], "0040306E  nop");
}

// Moves, enter and leave after the exception do not end the listing; the
// return does.
TEST_F(AssemblerSectionTest, OnlyAReturnEndsTheListingEarly) {
  memory_.AddRegion(0x404000, CodeBytes("8B 00 C6 00 01 C7 00 01 00 00 00 C9 C2 04 00 90 90"));
  Build(0x404000);
  const std::vector<std::string> lines = ListingLines(text_);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3], "0040400B  leave");
  EXPECT_EQ(lines[4], "0040400C  ret     $0004");
}

// The window may hold bytes that are no instruction, and end inside one.
TEST_F(AssemblerSectionTest, DataAndCutOffCodeStillGiveAListing) {
  std::vector<uint8_t> code(60, 0x66);
  const std::vector<uint8_t> rest = CodeBytes("8B 00 D6 0F 0B E8 00");
  code.insert(code.end(), rest.begin(), rest.end());
  memory_.AddRegion(0x405000, code);
  Build(0x40503C);
  const std::vector<std::string> lines = ListingLines(text_);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(text_.find("  ; <-- EXCEPTION"), std::string::npos);
  EXPECT_EQ(lines[lines.size() - 2], "00405041  DB      $E8  //");
  EXPECT_EQ(lines.back(), "00405042  DB      $00  //");
}

TEST_F(AssemblerSectionTest, UnreadableExceptionAddressGivesNothing) {
  memory_.AddRegion(0x406000, CodeBytes("90 90 90"));
  for (uintptr_t address : {uintptr_t{0x406000}, uintptr_t{0x407000}}) {
    SCOPED_TRACE(address);
    text_ = header_ = "old";
    Build(address);
    EXPECT_EQ(text_, "");
    EXPECT_EQ(header_, "");
  }
}

// The running process: the code of an array of this test, read through the
// fault-free reader.
TEST(AssemblerSectionLive, ListsCodeOfTheRunningProcess) {
  static const uint8_t kCode[] = {0x55, 0x8B, 0xEC, 0x8B, 0x00, 0xC3, 0x90, 0x90};
  const TLiveProcessMemory memory;
  const TAsmSectionSources sources{memory, {}};
  std::string text, header;
  BuildAssemblerSection(reinterpret_cast<uintptr_t>(kCode) + 3, "Assembler", sources, text, header);
  const std::vector<std::string> lines = ListingLines(text);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(lines[lines.size() - 2].find("mov     eax, [eax]") != std::string::npos &&
              lines[lines.size() - 2].ends_with("; <-- EXCEPTION"))
      << text;
  EXPECT_TRUE(lines.back().ends_with("  ret")) << text;
  BuildAssemblerSection(8, "Assembler", sources, text, header);
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace qm::crashreport
