// Number-format rendering: section choice by sign and condition, colours,
// float, percent, scientific and currency runs, dates, times and elapsed
// time, the text section, and what a format shows.
#include <gtest/gtest.h>

#include "gridxls/number_format.h"
#include "platform/rt/utf.h"

namespace qm::gridxls {
namespace {

// Runs XlsFormatValue over a table of values and formats and compares text, date and time flags
// and colour, then checks HasXlsDateTime on formats alone. The colour is passed in and out: each
// case starts from this value, which is neither the red nor the blue expected below, so a format
// that sets no colour is told from one that does. Cases give only the fields that differ from the
// defaults of TRenderCase.
constexpr TXlsColor kUnchanged = 0x123456;
// Colours keep red in the low byte and blue in the third, the reverse of the usual RGB notation.
constexpr TXlsColor kXlsRed = 0x0000FF;
constexpr TXlsColor kXlsBlue = 0xFF0000;

// The defaults describe a plain number: no date, no time, colour untouched and the 1900 date
// system.
struct TRenderCase {
  TXlsVariant Value;
  const char16_t* Format;
  const char16_t* Text;
  bool HasDate = false;
  bool HasTime = false;
  TXlsColor Color = kUnchanged;
  bool Dates1904 = false;
};

// Names the case by its format, so that test names stay the same from run to run.
void PrintTo(const TRenderCase& c, std::ostream* os) { *os << platform::Utf16ToUtf8(c.Format); }

class NumberFormatTest : public ::testing::TestWithParam<TRenderCase> {};

TEST_P(NumberFormatTest, RendersTheValueAsTheFormatAsks) {
  const TRenderCase& c = GetParam();
  TXlsColor color = kUnchanged;
  const TFormattedValue result = XlsFormatValue(c.Value, c.Format, c.Dates1904, color);
  // Both sides are turned into UTF-8 so that a failure prints readable text.
  EXPECT_EQ(platform::Utf16ToUtf8(result.Text), platform::Utf16ToUtf8(c.Text));
  EXPECT_EQ(result.HasDate, c.HasDate);
  EXPECT_EQ(result.HasTime, c.HasTime);
  EXPECT_EQ(color, c.Color);
}

// Expected where no section accepts the value, such as 50 under [>100], and for a date before the
// first valid day.
constexpr const char16_t* kNoSection = u"###################";
constexpr const char16_t* kCurrencyFormat = u"$###,###_);[Red]\\($###,###\\)";

// Some cases turn on small differences. An empty section shows nothing, so -5 under "0;" gives an
// empty text, while a format with one section puts the minus sign in itself. [red] in lower case
// sets no colour. Without an hour beside it mm is the month, so 45413 (1 May 2024) gives 05:00
// under mm:ss and counts as a date too. [h] counts elapsed hours: 1.5 days are 36:00. Text passes
// unchanged through a format that has no text section.
INSTANTIATE_TEST_SUITE_P(
    Formats, NumberFormatTest,
    ::testing::Values(
        TRenderCase{-1.234, u"0.00", u"-1.23"}, TRenderCase{-1.234, u"0.00;(0.00)", u"(1.23)"},
        TRenderCase{0.0, u"0;-0;", u""}, TRenderCase{-5.0, u"0;", u""}, TRenderCase{5.0, u"0;", u"5"},
        TRenderCase{5.0, u"[Red]0.00", u"5.00", false, false, kXlsRed},
        TRenderCase{5.0, u"[red]0.00", u"5.00"},
        TRenderCase{50.0, u"[<=100]0;[>100]#,##0.0", u"50"},
        TRenderCase{1234.5, u"[<=100]0;[>100]#,##0.0", u"1,234.5"},
        TRenderCase{50.0, u"[>100]0", kNoSection}, TRenderCase{0.256, u"0%", u"26%"},
        TRenderCase{0.075, u"0.00%", u"7.50%"}, TRenderCase{1234.5, u"#,##0.00", u"1,234.50"},
        TRenderCase{1000.0, u"0.00E+00", u"1.00E+03"}, TRenderCase{0.00012, u"0.0E+00", u"1.2E-04"},
        TRenderCase{12.0, kCurrencyFormat, u"$12 "}, TRenderCase{-12.0, kCurrencyFormat, u"($12)", false, false, kXlsRed},
        TRenderCase{TXlsDate{45413}, u"d/m/yyyy", u"1/5/2024", true},
        TRenderCase{TXlsDate{45413}, u"dd-mmm-yy", u"01-May-24", true},
        TRenderCase{0.75, u"h:mm", u"18:00", false, true}, TRenderCase{45413.0, u"mm:ss", u"05:00", true, true},
        TRenderCase{0.75, u"hh:mm AM/PM", u"06:00 PM", false, true},
        TRenderCase{0.25, u"h:mm:ss AM/PM", u"6:00:00 AM", false, true},
        TRenderCase{1.5, u"[h]:mm", u"36:00", false, true},
        TRenderCase{TXlsDate{-1}, u"d/m/yyyy", kNoSection},
        TRenderCase{0.0, u"d/m/yyyy", u"1/1/1904", true, false, kUnchanged, true},
        TRenderCase{0.5, u"[$-F400]", u"12:00:00 PM", false, true},
        TRenderCase{std::u16string(u"abc"), u"0;0;0;\"<\"@\">\"", u"<abc>"},
        TRenderCase{std::u16string(u"abc"), u"0.00", u"abc"},
        TRenderCase{std::u16string(u"abc"), u"[Blue]General", u"abc", false, false, kXlsBlue},
        TRenderCase{3.5, u"General", u"3.5"}, TRenderCase{3.5, u"[Blue]General", u"3.5", false, false, kXlsBlue},
        TRenderCase{true, u"0", u"TRUE"}, TRenderCase{1.5, u"", u"1.5"}, TRenderCase{TXlsNull{}, u"0", u""}));

TEST(HasXlsDateTimeTest, TellsDatesFromTimes) {
  // In order: the format, the returned result, then the date and time flags. The result is true
  // when either flag is.
  const std::tuple<const char16_t*, bool, bool, bool> cases[] = {
      {u"hh:mm AM/PM", true, false, true}, {u"d/m/yyyy", true, true, false}, {u"#,##0.00", false, false, false},
      {u"d/m/yyyy h:mm", true, true, true}};
  for (const auto& [format, shows, date, time] : cases) {
    bool hasDate = false;
    bool hasTime = false;
    EXPECT_EQ(HasXlsDateTime(format, hasDate, hasTime), shows) << platform::Utf16ToUtf8(format);
    EXPECT_EQ(hasDate, date) << platform::Utf16ToUtf8(format);
    EXPECT_EQ(hasTime, time) << platform::Utf16ToUtf8(format);
  }
}

}  // namespace
}  // namespace qm::gridxls
