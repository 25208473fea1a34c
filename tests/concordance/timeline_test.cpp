// Timelines of fixture concordances over dated texts, counted by hand, and
// the period arithmetic under them.
#include <gtest/gtest.h>

#include "concordance/timeline_compute.h"
#include "concordance/timeline_periods.h"
#include "concordancing_fixture.h"
#include "platform/rt/datetime.h"

namespace qm::concordance {
namespace {

// Uses EXPECT because ASSERT can only be used in functions that return nothing. A date that cannot
// be encoded therefore fails the test, but the function still returns a number.
double JulianOf(int32_t year, int32_t month, int32_t day, int32_t hour = 0) {
  platform::TDateParts parts;
  parts.year = year;
  parts.month = month;
  parts.day = day;
  parts.hour = hour;
  platform::TDateTime value = 0;
  EXPECT_TRUE(platform::TryEncodeDateTime(parts, value));
  return platform::DateTimeToJulianAddingConst(value);
}

struct PeriodCase {
  platform::TTimeLinePlotbase basis;
  double first, last;
  int32_t periods;
  // Counted from 0, so it is one less than periods in each case of the table.
  int64_t number_of_last;
};

class PeriodTest : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(PeriodTest, PeriodsFromTheFirstDateToTheLast) {
  const PeriodCase& c = GetParam();
  const double start = StartOfPeriod(c.first, c.basis);
  const double end = EndOfPeriod(c.last, c.basis);
  EXPECT_LE(start, c.first);
  // The end is exclusive and must lie strictly after the last date. A text dated exactly 1 January
  // 2003 belongs to 2003, so the end moves on to the start of 2004.
  EXPECT_GT(end, c.last);
  EXPECT_EQ(PeriodsBetween(start, end, c.basis), c.periods);
  EXPECT_EQ(PeriodNumberFor(start, c.first, c.basis), 0);
  EXPECT_EQ(PeriodNumberFor(start, c.last, c.basis), c.number_of_last);
  // The exclusive end gets the number after the last period: with three years, numbered 0 to 2, it
  // is 3.
  EXPECT_EQ(PeriodNumberFor(start, end, c.basis), c.periods);
}

using B = platform::TTimeLinePlotbase;
// Periods are counted by the calendar and not by elapsed time: 30 November to 1 February touches
// November, December, January and February, so 4 months. The day and hour cases cross 29 February
// 2004, as in 28 February, 29 February, 1 March.
INSTANTIATE_TEST_SUITE_P(
    Bases, PeriodTest,
    ::testing::Values(PeriodCase{B::Year, JulianOf(2001, 6, 1), JulianOf(2003, 1, 1), 3, 2},
                      PeriodCase{B::Year, JulianOf(2001, 6, 1), JulianOf(2001, 12, 31, 23), 1, 0},
                      PeriodCase{B::Month, JulianOf(2000, 11, 30), JulianOf(2001, 2, 1), 4, 3},
                      PeriodCase{B::Day, JulianOf(2004, 2, 28, 12), JulianOf(2004, 3, 1), 3, 2},
                      PeriodCase{B::Hour, JulianOf(2004, 2, 28, 22), JulianOf(2004, 2, 29, 1), 4, 3},
                      PeriodCase{B::Year, JulianOf(1, 1, 1), JulianOf(1, 1, 1), 1, 0}));

TEST(TimelinePeriods, YearsBeforeTheCommonEraAreCounted) {
  EXPECT_EQ(YearOfJulian(0), -4713);
  EXPECT_EQ(YearOfJulian(JulianOf(1899, 12, 30)), 1899);
}

class TimelineTest : public testing::ConcordancingTest {
protected:
  void SetUp() override {
    ConcordancingTest::SetUp();
    // ComputeTimeline refuses to work while this switch is off, as the last test shows, so it must
    // be on before each test starts.
    platform::SetCarryoutProcedureTagBoolean(58, true);
    platform::SetTimeLinePlotBase(static_cast<int32_t>(B::Year));
  }

  // The row is an index into the texts that gave hits, not into the files that were run. The cast
  // is to a reference, so an entry of another type throws instead of giving a null pointer.
  void Date(int32_t row, double julian) {
    dynamic_cast<TConcordFilenameEntry&>(*holder_->Filenames().GetItem(row)).fData.TextualDateAndTime = julian;
  }

  const TTimeLineDataRec& Row(int32_t i) {
    return dynamic_cast<const TTimeLineEntry&>(*holder_->TimeLineList().GetItem(i)).data;
  }

  // a (2001) has both search words, b (2003) one; c (2002) has none.
  void ConcordanceOfThreeDatedTexts(std::initializer_list<std::u16string> search_words = {u"cat", u"dog"}) {
    WriteFile("a.txt", "the cat sat. the dog ran.");
    WriteFile("b.txt", "a cat and another cat");
    WriteFile("c.txt", "no animals here");
    MakeHolder(search_words);
    ASSERT_TRUE(Run("a.txt", 0, 3).ok);
    ASSERT_TRUE(Run("b.txt", 1, 3).ok);
    ASSERT_TRUE(Run("c.txt", 2, 3).ok);
    // Text c gave no hits and so has no row here. Its date and its 3 words go into UnusedFiles by
    // hand below, after a Clear so that nothing else is counted there.
    ASSERT_EQ(holder_->Filenames().Count(), 2);
    Date(0, JulianOf(2001, 5, 5));
    Date(1, JulianOf(2003, 7, 7));
    holder_->UnusedFiles.Clear();
    holder_->UnusedFiles.Add({JulianOf(2002, 1, 1), 3});
  }
};

TEST_F(TimelineTest, HitsAndWordsPerPeriod) {
  ConcordanceOfThreeDatedTexts();
  ASSERT_TRUE(ComputeTimeline(*holder_));
  EXPECT_TRUE(holder_->work_done.Timeline_computed);
  ASSERT_EQ(holder_->TimeLineList().Count(), 2);
  using Periods = std::vector<std::pair<int32_t, int32_t>>;
  const TTimeLineDataRec& cat = Row(0);
  EXPECT_EQ(cat.label, u"cat");
  EXPECT_EQ(cat.periods, 3);
  EXPECT_EQ(cat.hits, 3);
  EXPECT_EQ(cat.words, 6 + 5);
  // Each pair is hits and words for 2001, 2002 and 2003. The words of c appear in the overall
  // record alone, so 2002 stays {0, 0} for a single search word.
  EXPECT_EQ(cat.per_period, (Periods{{1, 6}, {0, 0}, {2, 5}}));
  EXPECT_EQ(cat.max_hits, 2);
  EXPECT_FLOAT_EQ(cat.per_1000, 3000.0f / 11);
  const TTimeLineDataRec& dog = Row(1);
  EXPECT_EQ(dog.hits, 1);
  EXPECT_EQ(dog.words, 6);
  EXPECT_EQ(dog.per_period, (Periods{{1, 6}, {0, 0}, {0, 0}}));

  // Text a's words count once in 2001 although it gave both search words;
  // the text without hits adds its words to 2002.
  const TTimeLineDataRec& overall = holder_->TimeLineList().OverallTimeLine;
  // 3 hits of cat and 1 of dog. Adding up the words of the two rows would give 17, counting text a
  // twice; the right total is 14.
  EXPECT_EQ(overall.hits, 4);
  EXPECT_EQ(overall.words, 6 + 5 + 3);
  EXPECT_EQ(overall.per_period, (Periods{{2, 6}, {0, 3}, {2, 5}}));
  EXPECT_EQ(overall.max_words, 6);
  EXPECT_EQ(overall.label, u"Overall");

  // Two rows, shown below the overall record: numbers are read by entry,
  // the overall record being no entry.
  TTimelineList& list = holder_->TimeLineList();
  // Column 3 holds hits and column 2 words. Row 1 is dog even though an overall row is shown on
  // top, and row 2, past the last entry, gives 0.
  EXPECT_EQ(list.OnNumericalData(3, 0), 3.0f);
  EXPECT_EQ(list.OnNumericalData(3, 1), 1.0f);
  EXPECT_EQ(list.OnNumericalData(2, 1), 6.0f);
  EXPECT_EQ(list.OnNumericalData(3, 2), 0.0f);
}

TEST_F(TimelineTest, LinesOfUnknownTextsAndUndatedRangesAreSkipped) {
  ConcordanceOfThreeDatedTexts();
  for (int32_t i : {0, 1}) holder_->ConcordanceList().Line(i)->fData.filename_num = 9;  // beyond the list
  ASSERT_TRUE(ComputeTimeline(*holder_));
  EXPECT_EQ(Row(0).hits, 2);
  // The unused text of 2002 does not stretch the range either: the dates of texts with counted
  // hits decide where it starts and ends.
  EXPECT_EQ(Row(0).per_period.size(), 1u);  // only 2003 is left

  // A date of 0 means undated. With no dated text left there is no range, and the rows of the
  // earlier computation must be gone as well.
  Date(0, 0);
  Date(1, 0);
  EXPECT_FALSE(ComputeTimeline(*holder_));
  EXPECT_EQ(holder_->TimeLineList().Count(), 0);
}

TEST_F(TimelineTest, NoWordsGiveMinusOnePerThousand) {
  ConcordanceOfThreeDatedTexts();
  // Both texts must lose their words, since cat has hits in each and its rate uses the sum of the
  // two counts.
  holder_->Filenames().SetWordCount(0, 0);
  holder_->Filenames().SetWordCount(1, 0);
  ASSERT_TRUE(ComputeTimeline(*holder_));
  EXPECT_EQ(Row(0).per_1000, -1.0f);
}

// The grid sizes itself with one overall row only when there are two
// search words or more; with one, its first row is the search word's.
TEST_F(TimelineTest, TheOverallRowShowsWithTwoRowsOrMore) {
  ConcordanceOfThreeDatedTexts();
  ASSERT_TRUE(ComputeTimeline(*holder_));
  EXPECT_EQ(holder_->TimeLineList().OverallCount(), 1);

  // Making the concordance again replaces the holder, so nothing of the two-word timeline is left
  // for this half.
  ConcordanceOfThreeDatedTexts({u"cat"});
  ASSERT_TRUE(ComputeTimeline(*holder_));
  TTimelineList& list = holder_->TimeLineList();
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.OverallCount(), 0);
  EXPECT_EQ(TimeLineData(list, 0).label, u"cat");
}

TEST_F(TimelineTest, SwitchedOffChangesNothing) {
  ConcordanceOfThreeDatedTexts();
  platform::SetCarryoutProcedureTagBoolean(58, false);
  EXPECT_FALSE(ComputeTimeline(*holder_));
  EXPECT_FALSE(holder_->work_done.Timeline_computed);
}

}  // namespace
}  // namespace qm::concordance
