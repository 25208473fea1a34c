// Date values: calendar conversion, the Julian offset, textual forms at
// each basis and comparison at a basis.
#include "platform/rt/datetime.h"

#include <gtest/gtest.h>

namespace qm::platform {
namespace {

// Pairs calendar parts with the day number they must encode to, and runs both directions over each
// pair. Day 0 is 1899-12-30, whole days are the integer part and the time of day is the fraction.
// The later tests encode a date first, shift it to a Julian value and then check the text or the
// comparison result at bases from year to second. Refused dates must leave the caller's value
// untouched.
struct TDateCase {
  TDateParts parts;
  TDateTime value;
};

class DateEncoding : public ::testing::TestWithParam<TDateCase> {};

TEST_P(DateEncoding, EncodesAndDecodes) {
  TDateTime value = -1;
  ASSERT_TRUE(TryEncodeDateTime(GetParam().parts, value));
  EXPECT_DOUBLE_EQ(value, GetParam().value);
  const TDateParts back = DecodeDateTime(value);
  const TDateParts& p = GetParam().parts;
  EXPECT_EQ(back.year, p.year);
  EXPECT_EQ(back.month, p.month);
  EXPECT_EQ(back.day, p.day);
  EXPECT_EQ(back.hour, p.hour);
  EXPECT_EQ(back.minute, p.minute);
  EXPECT_EQ(back.second, p.second);
  EXPECT_EQ(back.millisecond, p.millisecond);
}

// Before day 0 the time still counts away from zero: 1899-12-29 is day -1 and six o'clock is a
// quarter day, giving -1.25 and not -0.75. The last case is one millisecond before midnight and
// must not come back as the next day.
INSTANTIATE_TEST_SUITE_P(
    Dates, DateEncoding,
    ::testing::Values(TDateCase{{1899, 12, 30, 0, 0, 0, 0}, 0.0}, TDateCase{{1900, 1, 1, 0, 0, 0, 0}, 2.0},
                      TDateCase{{2000, 2, 29, 12, 0, 0, 0}, 36585.5},
                      TDateCase{{1899, 12, 29, 6, 0, 0, 0}, -1.25},
                      TDateCase{{2024, 12, 31, 23, 59, 59, 999}, 45657.0 + 86399.999 / 86400.0}));

// A 29 February outside a leap year, month 13, 31 April, year 0 and hour 24 are all refused, and
// value keeps the 7 it started with.
TEST(DateEncodingErrors, ImpossibleDatesAreRefused) {
  TDateTime value = 7;
  for (const TDateParts& p : {TDateParts{2023, 2, 29}, TDateParts{2024, 13, 1}, TDateParts{2024, 4, 31},
                              TDateParts{0, 1, 1}, TDateParts{2024, 1, 1, 24}})
    EXPECT_FALSE(TryEncodeDateTime(p, value));
  EXPECT_EQ(value, 7);
}

TEST(Julian, OffsetMovesTheOriginToItsJulianDay) {
  // Julian days begin at noon, so a midnight date falls on a half.
  EXPECT_DOUBLE_EQ(DateTimeToJulianAddingConst(0.0), 2415018.5);
  EXPECT_DOUBLE_EQ(JulianToDateTimeRemovingConst(DateTimeToJulianAddingConst(45000.25)), 45000.25);
}

TEST(Julian, TextAtEveryBasis) {
  TDateTime value = 0;
  ASSERT_TRUE(TryEncodeDateTime({2024, 3, 7, 14, 5, 9, 0}, value));
  const double julian = DateTimeToJulianAddingConst(value);
  const std::pair<TTimeLinePlotbase, std::u16string> cases[] = {
      {TTimeLinePlotbase::Year, u"2024"},          {TTimeLinePlotbase::Month, u"2024-03"},
      {TTimeLinePlotbase::Day, u"2024-03-07"},     {TTimeLinePlotbase::Hour, u"2024-03-07 14"},
      {TTimeLinePlotbase::Minute, u"2024-03-07 14:05"}, {TTimeLinePlotbase::Second, u"2024-03-07 14:05:09"},
  };
  for (const auto& [basis, text] : cases) EXPECT_EQ(JulianToStringRemovingConst(julian, basis), text);
  // Julian 0 stands for no usable date here and prints as question marks.
  EXPECT_EQ(JulianToStringRemovingConst(0.0, TTimeLinePlotbase::Day), u"??");
  EXPECT_EQ(FormatDateTime(u"hhnn", value), u"1405");
  // In these patterns mm is the month and nn the minute, so 7 March 14:05 gives 07, 03, 14, 05.
  EXPECT_EQ(FormatDateTime(u"ddmmhhnn", value), u"07031405");
  // Characters that are no date code, here the brackets and the x, are copied through.
  EXPECT_EQ(FormatDateTime(u"yy/mm/dd ss.zzz [x]", value), u"24/03/07 09.000 [x]");
  EXPECT_EQ(DateTimeToString(value), u"2024-03-07 14:05:09");
}

TEST(Julian, ComparesAtTheBasisGranularity) {
  TDateTime early = 0, late = 0;
  ASSERT_TRUE(TryEncodeDateTime({2024, 3, 1, 8}, early));
  ASSERT_TRUE(TryEncodeDateTime({2024, 3, 30, 9}, late));
  const double a = DateTimeToJulianAddingConst(early);
  const double b = DateTimeToJulianAddingConst(late);
  // 1 March and 30 March are equal by month, yet differ by day; swapping the arguments turns the
  // sign round.
  EXPECT_EQ(CompareJulianDates(a, b, TTimeLinePlotbase::Month), 0);
  EXPECT_EQ(CompareJulianDates(a, b, TTimeLinePlotbase::Day), -1);
  EXPECT_EQ(CompareJulianDates(b, a, TTimeLinePlotbase::Hour), 1);
}

}  // namespace
}  // namespace qm::platform
