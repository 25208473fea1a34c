// Rich formats as BIFF8 runs: stretches merged where fonts meet, cut to
// the text, later entries over earlier ones, and the run bytes with file
// font indexes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xlswriter/xls_error.h"
#include "xlswriter/xls_font.h"
#include "xlswriter/xls_rich_string.h"

namespace qm::xlswriter {
namespace {

// Checks how entries, counted from 1 with both ends included, become BIFF8 runs: a position
// counted from 0 and a font that holds until the next run. RichTextToFormatRuns gives runs with
// font table indexes, while RichTextToRuns and RichTextToTxoRuns give bytes with file font
// indexes, four or eight to a run. New run fonts go into the table passed in, so the expected
// indexes depend on what it held before and on the order of the entries. A malformed number ends
// the conversion with an Exception.
struct TRunsCase {
  const char* Name;
  const char* RichFormat;
  size_t TextLength;
  std::vector<TFormatRun> Expected;  // fonts numbered from a fresh table
};

// In a fresh table entry 0 is the base font; new run fonts take 1, 2, ...
// in the order their entries are read.
const TRunsCase kRunsCases[] = {
    {"OneStretch", "1-3(style:b;);", 10, {{0, 1}, {3, 0}}},
    {"MeetingStretchesShareOnePosition", "1-2(style:b;);3-4(style:i;);", 10, {{0, 1}, {2, 2}, {4, 0}}},
    {"SameFontStretchesMerge", "1-2(style:b;);3-4(style:b;);", 10, {{0, 1}, {4, 0}}},
    {"StretchToTheEndNeedsNoClosingRun", "1-10(style:b;);", 10, {{0, 1}}},
    {"StretchPastTheEndIsCut", "8-20(style:b;);", 10, {{7, 1}}},
    {"StretchWhollyPastTheEndIsDropped", "12-15(style:b;);", 10, {}},
    {"FromZeroStartsAtTheFirstCharacter", "0-2(style:b;);", 10, {{0, 1}, {2, 0}}},
    {"EmptyStretchIsDropped", "5-4(style:b;);", 10, {}},
    {"LaterEntryWinsWhereEntriesOverlap", "1-6(style:b;);3-4(style:i;);", 10, {{0, 1}, {2, 2}, {4, 1}, {6, 0}}},
    {"EntriesOutOfOrderComeOutAscending", "5-6(style:i;);1-2(style:b;);", 10, {{0, 2}, {2, 0}, {4, 1}, {6, 0}}},
    {"UnknownKeyGivesTheBaseFont", "1-3(weight:heavy;);", 10, {}},
    {"BlanksAroundPositions", "  1 - 3 (style:b;);  ", 10, {{0, 1}, {3, 0}}},
    {"EmptyFormat", "", 10, {}},
    {"EmptyText", "1-3(style:b;);", 0, {}},
};

class RichRunsTest : public ::testing::TestWithParam<TRunsCase> {};

TEST_P(RichRunsTest, RunsAreAscendingInsideTheTextAndChangeFont) {
  TVirtualFontTable fonts;
  const TRunsCase& c = GetParam();
  // In the overlap case bold takes index 1 and italic 2. Bold starts at 0, italic takes over at 2,
  // bold returns at 4 for the rest of 1-6, and the base font follows at 6.
  EXPECT_EQ(RichTextToFormatRuns(c.RichFormat, 0, fonts, c.TextLength), c.Expected);
}

// The Name of each case becomes part of the test name, so it must be unique and made of letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(Cases, RichRunsTest, ::testing::ValuesIn(kRunsCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(RichRuns, RunFontIsAddedOnceAndReusedByLaterCells) {
  TVirtualFontTable fonts;
  const auto first = RichTextToFormatRuns("1-3(style:b;);", 0, fonts, 5);
  const auto second = RichTextToFormatRuns("2-4(style:b;);", 0, fonts, 5);
  // Two fonts are the base and one bold: the second call finds the bold font by its content,
  // although its stretch differs.
  EXPECT_EQ(fonts.Count(), 2);
  EXPECT_EQ(first.front().FontIndex, second.front().FontIndex);
  EXPECT_TRUE(fonts.FontAt(first.front().FontIndex).Bold);
}

TEST(RichRuns, UnknownKeyLeavesTheFontTableAlone) {
  TVirtualFontTable fonts;
  RichTextToFormatRuns("1-3(weight:heavy;);", 0, fonts, 5);
  EXPECT_EQ(fonts.Count(), 1);
}

TEST(RichRuns, StretchInAnotherBaseFontStartsWithTheRunFont) {
  TVirtualFontTable fonts;
  TFontData& italic = fonts.ClearBuffer();
  italic.Italic = true;
  const int base = fonts.SaveChangedBuffer();
  // The run font is built on the base passed in, not on entry 0, so bold over italic gives both.
  // The closing run at 2 goes back to that same base.
  const auto runs = RichTextToFormatRuns("1-2(style:b;);", base, fonts, 4);
  ASSERT_EQ(runs.size(), 2u);
  const TFontData run = fonts.FontAt(runs[0].FontIndex);
  EXPECT_TRUE(run.Bold && run.Italic);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(runs[1], (TFormatRun{2, base}));
}

// Four fonts in the table, so that the run font is entry 4: BIFF8 has no
// FONT 4, and the entry travels as 5.
class RichRunBytesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The heights differ from the default 10 and from one another, so each save adds an entry, 1
    // to 3.
    for (uint16_t height : {11, 12, 13}) {
      fonts.ClearBuffer().Height = height;
      fonts.SaveChangedBuffer();
    }
  }
  TVirtualFontTable fonts;
};

TEST_F(RichRunBytesTest, SharedStringRunsAreFourBytesWithFileFontIndexes) {
  const std::string runs = RichTextToRuns("2-3(style:b;);", 0, fonts, 5);
  // Each run is a little-endian position and font: 1 with FONT 5, then 3 with FONT 0. The length
  // is given because the bytes contain zeros, which would otherwise end the string.
  EXPECT_EQ(runs, std::string("\x01\x00\x05\x00\x03\x00\x00\x00", 8));
}

TEST_F(RichRunBytesTest, TextObjectRunsAddFourZeroBytes) {
  const std::string runs = RichTextToTxoRuns("1-3(style:b;);", 2, fonts, 5);
  // The closing run names base font 2 unchanged, since only indexes from 4 on are moved up by one.
  EXPECT_EQ(runs, std::string("\x00\x00\x05\x00\x00\x00\x00\x00"
                              "\x03\x00\x02\x00\x00\x00\x00\x00",
                              16));
}

TEST_F(RichRunBytesTest, CommentFormatCoveringTheWholeTextLeavesTheClosingRunToTheCaller) {
  const std::string runs = RichTextToTxoRuns("1-6(style:b;font:Tahoma;size:8);", 0, fonts, 6);
  EXPECT_EQ(runs, std::string("\x00\x00\x05\x00\x00\x00\x00\x00", 8));
}

TEST_F(RichRunBytesTest, NoRunsForAPlainText) { EXPECT_EQ(RichTextToRuns("", 0, fonts, 5), ""); }

TEST_F(RichRunBytesTest, PositionsStayWithinTheSixteenBitCount) {
  // Character 65535 is position 65534, the bytes FE FF. The stretch ends inside the text, but its
  // closing run would start at 70000, which does not fit in 16 bits, so none is written.
  const std::string runs = RichTextToRuns("65535-70000(style:b;);", 0, fonts, 100000);
  EXPECT_EQ(runs, std::string("\xFE\xFF\x05\x00", 4));
}

struct TBadFormatCase {
  const char* RichFormat;
  const char* Message;
};

TEST(RichRuns, MalformedNumbersAreConversionErrors) {
  // The message quotes the piece that failed. A missing end or hyphen leaves an empty number, a
  // colour is quoted with the "$" put before its digits, and 70000 is refused because it exceeds
  // 16 bits.
  const TBadFormatCase cases[] = {
      {"a-3(style:b;);", "'a' is not a valid integer value"},
      {"1-(style:b;);", "'' is not a valid integer value"},
      {"13(style:b;);", "'' is not a valid integer value"},
      {"1-3(color:zz;);", "'$zz' is not a valid integer value"},
      {"1-3(size:big;);", "'big' is not a valid integer value"},
      {"1-3(size:70000;);", "'70000' is not a valid integer value"},
  };
  for (const TBadFormatCase& c : cases) {
    TVirtualFontTable fonts;
    try {
      RichTextToFormatRuns(c.RichFormat, 0, fonts, 10);
      // Reached only when nothing was thrown. It records the failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << c.RichFormat << " was accepted";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), c.Message) << c.RichFormat;
    }
  }
}

}  // namespace
}  // namespace qm::xlswriter
