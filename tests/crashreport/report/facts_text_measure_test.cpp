// Wrapped-text height with a fixed-width font: ten pixels a byte, twelve a
// line, so the expected heights can be counted by hand.
#include "crashreport/report/facts_text_measure.h"
#include "tests/crashreport/report/fixed_font_metrics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm::crashreport {
namespace {

TEST(MeasureWrappedTextHeight, CountsLinesAsTheDialogsWrapThem) {
  struct TCase {
    const char* name;
    std::string text;
    int32_t width;
    int32_t lines;
  };
  // A width of 106 leaves 100 pixels: ten characters a line.
  const TCase cases[] = {
      {"empty text", "", 106, 0},
      {"one short line", "hello", 106, 1},
      {"final line break adds no line", "hello\r\n", 106, 1},
      {"empty line between two others", "one\r\n\r\ntwo", 106, 3},
      {"bare line feeds and carriage returns", "a\nb\rc", 106, 3},
      {"words wrap at their separators", "aaaa bbbb cccc", 106, 2},
      {"separator stays with its word", "aaaaaaaa-bbbbbbbb", 106, 2},
      {"brackets break words", "aaaa(bbbb)cccc[dddd]eeee", 106, 4},
      {"braces and marks break words", "aaaa{bbbb}cccc?dddd!eeee%", 106, 5},
      {"section sign breaks words", "aaaa\xC2\xA7" "bbbb\xC2\xA7" "cccc\xC2\xA7" "dddd", 106, 4},
      {"degree sign breaks words", "aaaa\xC2\xB0" "bbbb\xC2\xB0" "cccc\xC2\xB0" "dddd", 106, 4},
      {"word of two and a half widths", "aaaaaaaaaaaaaaaaaaaaaaaaa", 106, 3},
      {"no room at all: one pixel a line", "ab", 3, 21},
  };
  testing::TFixedFont font{10, 12};
  for (const TCase& c : cases)
    EXPECT_EQ(MeasureWrappedTextHeight(font, c.text, c.width), c.lines * 12) << c.name;
}

TEST(WrappedTextRows, TakeTheWordsThatFitAndStayWithinTheMeasuredHeight) {
  struct TCase {
    std::string text;
    std::vector<std::string> rows;
  };
  // Ten characters fit a row 100 pixels wide.
  const TCase cases[] = {
      {"", {}},
      {"aaaa bbbb", {"aaaa bbbb"}},
      {"aaaa bbbb cccc", {"aaaa bbbb ", "cccc"}},
      {"one\r\n\r\ntwo", {"one", "", "two"}},
      {"aaaaaaaa-bbbbbbbb", {"aaaaaaaa-", "bbbbbbbb"}},
      {"aaaaaaaaaaaaaaa b", {"aaaaaaaaaaaaaaa ", "b"}},
  };
  testing::TFixedFont font{10, 12};
  for (const TCase& c : cases) {
    const std::vector<std::string> rows = WrappedTextRows(font, c.text, 100);
    EXPECT_EQ(rows, c.rows) << c.text;
    EXPECT_LE(int32_t(rows.size()) * 12, MeasureWrappedTextHeight(font, c.text, 100)) << c.text;
  }
}

TEST(MeasureTextWidth, IsTheFontsExtent) {
  testing::TFixedFont font{10, 12};
  EXPECT_EQ(MeasureTextWidth(font, "abc"), 30);
}

TEST(FormatLogDateTime, WritesYearToSeconds) {
  platform::TDateTime value = 0;
  ASSERT_TRUE(platform::TryEncodeDateTime(platform::TDateParts{2024, 3, 7, 14, 5, 9, 0}, value));
  EXPECT_EQ(FormatLogDateTime(value), "2024-03-07 14:05:09");
}

}  // namespace
}  // namespace qm::crashreport
