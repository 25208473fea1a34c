// Values decoded from record fields: RK numbers, 1900 date serials, header
// and footer sections, and the kept form of strings.
#include <gtest/gtest.h>

#include "xlswriter/xls_reader_strings.h"
#include "xlswriter/xls_reader_values.h"
#include "xlswriter/xls_text.h"

namespace qm::xlswriter {
namespace {

TEST(ReaderValuesTest, RKValuesDecode) {
  struct TCase {
    uint32_t RK;
    double Value;
  };
  const TCase cases[] = {
      {0x3FF00000, 1.0},          // high half of a double
      {0x3FF00001, 0.01},         // the same divided by 100
      {0x00000006, 1.0},          // integer 1
      {0x00000007, 0.01},         // integer 1 divided by 100
      {0xFFFFFFFE, -1.0},         // negative integer keeps its sign
      {0xC0240000, -10.0},        // negative double
      {0x0001E24F, 308.67},       // integer 30867 divided by 100
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.RK);
    EXPECT_DOUBLE_EQ(RKValueToDouble(c.RK), c.Value);
  }
}

TEST(ReaderValuesTest, DateSerialsSkipTheDayThatNeverWas) {
  // Date values count days from 30 December 1899: 60 is 28 February 1900,
  // 61 is 1 March 1900.
  EXPECT_DOUBLE_EQ(DateOfSerial(1), 2);
  EXPECT_DOUBLE_EQ(DateOfSerial(59), 60);
  EXPECT_DOUBLE_EQ(DateOfSerial(60), 61);
  EXPECT_DOUBLE_EQ(DateOfSerial(61), 61);
  EXPECT_DOUBLE_EQ(DateOfSerial(45000.5), 45000.5);
}

TEST(ReaderValuesTest, HeaderFooterSections) {
  struct TCase {
    std::u16string Text, Left, Centre, Right;
  };
  const TCase cases[] = {
      {u"&LLeft&CCentre&RRight", u"Left", u"Centre", u"Right"},
      {u"&RRight&LLeft", u"Left", u"", u"Right"},
      {u"&CPage &P of &N", u"", u"Page &P of &N", u""},
      {u"&LA && B", u"A && B", u"", u""},
      // Text before any section code is where the format shows it.
      {u"Plain title", u"", u"Plain title", u""},
      {u"", u"", u"", u""},
      {u"&Lx&", u"x&", u"", u""},
  };
  for (const TCase& c : cases) {
    const THeaderFooterSections sections = SplitHeaderFooter(c.Text);
    EXPECT_EQ(sections.Left, c.Left);
    EXPECT_EQ(sections.Centre, c.Centre);
    EXPECT_EQ(sections.Right, c.Right);
  }
}

TEST(ReaderValuesTest, CompressedStringsKeepTheirCharactersWhateverTheCodePage) {
  const int32_t saved = XLSCodePage();
  SetXLSCodePage(1252);
  // U+00E9 exists in the code page: kept as 8-bit text.
  EXPECT_EQ(SharedStringOf(u"caf\u00E9", false), std::string("\x00" "caf\xE9", 5));
  // U+0080 is a control character, not the euro sign of byte 0x80.
  const std::string control = SharedStringOf(u"\u0080", false);
  ASSERT_FALSE(control.empty());
  EXPECT_EQ(control[0], '\x01');
  EXPECT_EQ(SharedStringValue(control).WideText(), u"\u0080");
  // 16-bit characters stay wide.
  EXPECT_EQ(SharedStringValue(SharedStringOf(u"abc", true)).WideText(), u"abc");
  SetXLSCodePage(saved);
}

}  // namespace
}  // namespace qm::xlswriter
