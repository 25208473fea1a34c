// The report section writer: numbering, left-out items, empty sections,
// the aligned value column, rule widths and multi-line values.
#include "crashreport/report/logfile_item.h"

#include <gtest/gtest.h>

#include "crashreport/report/logfile_text.h"

namespace qm::crashreport {
namespace {

TEST(LogItem, NoSectionsGiveNoText) {
  TLogItem writer(0);
  EXPECT_EQ(writer.Value(), "");
}

// Checked by hand: ": " of each section in one column, a left-out item's
// number skipped, the all-hidden middle section gone with its empty line,
// the blank middle line written "." and ": " inside a multi-line value
// written ":_", and every rule as wide as its widest line.
TEST(LogItem, WritesTheGoldenSections) {
  TLogItem writer(0);
  writer.AddHeader("Application");
  writer.AddItem("Start Date", "Sat, 12 Dec 2026 10:00:00", true);
  writer.AddItem("Name/Description", "keywords", true);
  writer.AddItem("Version Number", "9.0.1", true);
  writer.AddHeader("Hidden");
  writer.AddItem("Nothing", "shown", false);
  writer.AddHeader("Exception");
  writer.AddItem("Date", "Sat", true);
  writer.AddItem("Address", "0045A1B3", false);
  writer.AddItem("Message", "Line one\n\nkey: value", true);
  writer.AddItem("ID", "A1B2", true);

  const std::string expected =
      "Application:\r\n"
      "-------------------------------------------------\r\n"
      "  1.1 Start Date      : Sat, 12 Dec 2026 10:00:00\r\n"
      "  1.2 Name/Description: keywords\r\n"
      "  1.3 Version Number  : 9.0.1\r\n"
      "\r\n"
      "Exception:\r\n"
      "-------------------------\r\n"
      "  3.1 Date   : Sat\r\n"
      "  3.3 Message: Line one\r\n"
      "               .\r\n"
      "               key:_value\r\n"
      "  3.4 ID     : A1B2\r\n";
  EXPECT_EQ(writer.Value(), expected);
}

TEST(LogItem, SectionNumbersStartAfterTheFirstHeader) {
  TLogItem writer(7);
  writer.AddHeader("Computer");
  writer.AddItem("", "x86_64", true);
  EXPECT_EQ(writer.Value(), "Computer:\r\n--------------\r\n  8.1 : x86_64\r\n");
}

TEST(LogItem, OneWrittenItemKeepsItsSection) {
  TLogItem writer(0);
  writer.AddHeader("User");
  writer.AddItem("Name", "a", false);
  writer.AddItem("Email", "b", true);
  EXPECT_EQ(writer.Value(), "User:\r\n--------------\r\n  1.2 Email: b\r\n");
}

TEST(LogItem, ClearStartsOverWithTheSameNumbering) {
  TLogItem writer(1);
  writer.AddHeader("One");
  writer.AddItem("A", "1", true);
  writer.Clear();
  writer.AddHeader("Two");
  writer.AddItem("B", "2", true);
  EXPECT_EQ(writer.Value(), "Two:\r\n----------\r\n  2.1 B: 2\r\n");
}

TEST(LogItem, OneLineValueKeepsItsColonBlank) {
  EXPECT_EQ(EncodeItemValue("key: value"), "key: value");
  EXPECT_EQ(EncodeItemValue("a\r\n  \r\nb: c\r\n"), "a\r\n .\r\n b:_c");
}

struct TLineBreakCase {
  const char* input;
  const char* expected;
};

class LineBreaks : public ::testing::TestWithParam<TLineBreakCase> {};

TEST_P(LineBreaks, LoneBreaksBecomeCRLF) {
  EXPECT_EQ(NormalizeLineBreaks(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreaks,
    ::testing::Values(TLineBreakCase{"", ""}, TLineBreakCase{"a\r\nb", "a\r\nb"},
                      TLineBreakCase{"\na", "\r\na"}, TLineBreakCase{"a\n", "a\r\n"},
                      TLineBreakCase{"a\rb", "a\r\nb"}, TLineBreakCase{"a\r", "a\r\n"},
                      TLineBreakCase{"a\n\r\nb\r\rc", "a\r\n\r\nb\r\n\r\nc"},
                      TLineBreakCase{"\n\r", "\r\n\r\n"}));

}  // namespace
}  // namespace qm::crashreport
