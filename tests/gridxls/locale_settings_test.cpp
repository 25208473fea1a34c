// Locale routines: typed dates and times with the format that shows them,
// strict number parsing, matching and replacing outside quotes.
#include <gtest/gtest.h>

#include "gridxls/locale_settings.h"
#include "platform/rt/utf.h"

namespace qm::gridxls {
namespace {

// The defaults let a refused case give just its text and false. Format may then stay null, because
// the test returns before comparing it.
struct TDateCase {
  const char16_t* Text;
  bool Recognised;
  bool HasDate = false;
  bool HasTime = false;
  double Value = 0;
  const char16_t* Format = nullptr;
};

// Cases are named by their text, so that test names stay the same from run to run.
void PrintTo(const TDateCase& c, std::ostream* os) { *os << platform::Utf16ToUtf8(c.Text); }

// The fixture needs no state of its own; it only ties the test body to the list of cases.
class TypedDateTest : public ::testing::TestWithParam<TDateCase> {};

TEST_P(TypedDateTest, RecognisesDatesAndTimesWithTheirFormat) {
  const TDateCase& c = GetParam();
  TDateTimeParse result;
  // ASSERT stops a case whose recognition is wrong, as the other fields would then mean nothing.
  ASSERT_EQ(TryStrToDateTime(c.Text, result), c.Recognised);
  if (!c.Recognised) return;
  EXPECT_EQ(result.HasDate, c.HasDate);
  EXPECT_EQ(result.HasTime, c.HasTime);
  // Values are days with the time as a fraction, so 1e-9 allows less than a tenth of a
  // millisecond.
  EXPECT_NEAR(result.Value, c.Value, 1e-9);
  EXPECT_EQ(result.Format, c.Format);
}

// Half past twelve is 12.5 of 24 hours, about 0.52083 of a day.
constexpr double kHalfPastTwelve = 12.5 / 24;

// The format comes from the locale and not from the way the text was typed: 2024-05-01 shows as
// M/d/yyyy, and 23:59:59 keeps its seconds in the value but not in the format. Midnight has the
// value 0, so HasTime is what tells it from no time. 12/30/1899 is day 0 of this count and is
// refused, as are a day that does not exist, an hour past 12 with PM, a second time and a date
// without a year.
INSTANTIATE_TEST_SUITE_P(
    EnUs, TypedDateTest,
    ::testing::Values(TDateCase{u"12:30", true, false, true, kHalfPastTwelve, u"h:mm AM/PM"},
                      TDateCase{u"2024-05-01", true, true, false, 45413, u"M/d/yyyy"},
                      TDateCase{u"2024-05-01 12:30", true, true, true, 45413 + kHalfPastTwelve,
                                u"M/d/yyyy h:mm AM/PM"},
                      TDateCase{u"5/1/24 1:05 PM", true, true, true, 45413 + (13 + 5.0 / 60) / 24,
                                u"M/d/yyyy h:mm AM/PM"},
                      TDateCase{u"12:30PM", true, false, true, kHalfPastTwelve, u"h:mm AM/PM"},
                      TDateCase{u"12:00 am", true, false, true, 0, u"h:mm AM/PM"},
                      TDateCase{u"23:59:59", true, false, true, 86399.0 / 86400, u"h:mm AM/PM"},
                      TDateCase{u"1.5", false}, TDateCase{u"10.20.30", false},
                      TDateCase{u"12/30/1899", false}, TDateCase{u"2/30/2024", false},
                      TDateCase{u"25:00", false}, TDateCase{u"13:00 PM", false}, TDateCase{u"12:30 12:40", false},
                      TDateCase{u"abc", false}, TDateCase{u"", false}, TDateCase{u"1/2", false}));

TEST(TypedDateFormatTest, GivenFormatsReplaceTheLocaleOnes) {
  TDateTimeParse result;
  // The given date and time formats are joined by a space, and "ampm" is turned into AM/PM on the
  // way.
  ASSERT_TRUE(TryStrToDateTime(u"2024-05-01 12:30", result, nullptr, u"yyyy-mm-dd", u"hh:mm ampm"));
  EXPECT_EQ(result.Format, u"yyyy-mm-dd hh:mm AM/PM");
}

struct TNumberCase {
  const char16_t* Text;
  bool Recognised;
  double Value = 0;
};

void PrintTo(const TNumberCase& c, std::ostream* os) { *os << platform::Utf16ToUtf8(c.Text); }

class PlainNumberTest : public ::testing::TestWithParam<TNumberCase> {};

TEST_P(PlainNumberTest, TakesOnlyWholeDecimalNumbers) {
  const TNumberCase& c = GetParam();
  // No accepted case has the value -1, so a call that reports success without storing a number
  // fails the comparison.
  double value = -1;
  EXPECT_EQ(TryStrToFloatPlain(c.Text, value), c.Recognised);
  if (c.Recognised) {
    EXPECT_DOUBLE_EQ(value, c.Value);
  }
}

// A sign, a leading point and an exponent are fine, but the whole text must be the number: a
// space, a comma, an exponent without digits or a second point is refused. So are the words inf
// and nan, and 1e999, which is too large for a double.
INSTANTIATE_TEST_SUITE_P(
    Plain, PlainNumberTest,
    ::testing::Values(TNumberCase{u"12", true, 12}, TNumberCase{u"-1.25", true, -1.25}, TNumberCase{u"+2", true, 2},
                      TNumberCase{u".5", true, 0.5}, TNumberCase{u"1e3", true, 1000},
                      TNumberCase{u"1.5E-2", true, 0.015}, TNumberCase{u"1e", false}, TNumberCase{u"1.2.3", false},
                      TNumberCase{u"inf", false}, TNumberCase{u"nan", false}, TNumberCase{u"1e999", false},
                      TNumberCase{u" 1", false}, TNumberCase{u"1,5", false}, TNumberCase{u"", false},
                      TNumberCase{u"-", false}));

TEST(LocaleRoutinesTest, ReplacesOnlyOutsideQuotes) {
  // The search ignores case: AMPM finds "ampm". The same letters inside double quotes are literal
  // text of the format and stay as they are.
  EXPECT_EQ(ReplaceOutsideQuotes(u"hh:mm ampm", u"AMPM", u"AM/PM"), u"hh:mm AM/PM");
  EXPECT_EQ(ReplaceOutsideQuotes(u"hh:mm \"ampm\"", u"AMPM", u"AM/PM"), u"hh:mm \"ampm\"");
}

TEST(LocaleRoutinesTest, MatchesAtStaysInsideTheText) {
  // Positions count from 1, so "bc" is found at 2 in "abc". At 3 it would run past the end, and 0
  // lies before the first character; both give false.
  EXPECT_TRUE(MatchesAt(u"bc", u"abc", 2));
  EXPECT_FALSE(MatchesAt(u"bc", u"abc", 3));
  EXPECT_FALSE(MatchesAt(u"a", u"abc", 0));
}

TEST(LocaleRoutinesTest, EnsureAmPmFillsOnlyEmptyStrings) {
  TLocaleSettings settings = EnUsFormatSettings();
  settings.TimeAMString.clear();
  // Lower case shows that a string already set is kept as it is and not replaced by "PM".
  settings.TimePMString = u"pm";
  EnsureAmPm(settings);
  EXPECT_EQ(settings.TimeAMString, u"AM");
  EXPECT_EQ(settings.TimePMString, u"pm");
}

}  // namespace
}  // namespace qm::gridxls
