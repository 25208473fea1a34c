// The shared plot-list operations: pixels to word numbers, the hit nearest a
// word, and stepping from hit to hit across rows.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "concordance/conc_plot_list.h"
#include "platform/toolhub/toolhub.h"

namespace qm::concordance {
namespace {

using datamodel::TGeneralPlotDataList;

// The text of a point ends in the last digit of its position, so 110 gives "at 0". Positions must
// not be negative, or the character would fall below '0'.
std::unique_ptr<TGeneralPlotDataList> PointsAt(int32_t words, std::vector<int32_t> positions) {
  auto points = std::make_unique<TGeneralPlotDataList>(words, 4);
  for (int32_t p : positions) points->Add({p, u"at " + std::u16string(1, static_cast<char16_t>(u'0' + p % 10))});
  return points;
}

struct PixelCase {
  // Counts only when overall is true: 1000 * 50 / 100 gives 500, while the same list with overall
  // false uses words_in_file, 500 * 50 / 100, and gives 250.
  int32_t range;  // of the point list
  bool overall;
  int32_t words_in_file;
  int32_t pixel;
  int32_t width;
  int32_t word;
};

class PixelTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(PixelTest, WordNumberOfAPixel) {
  const PixelCase& c = GetParam();
  TGeneralPlotDataList points(c.range, 4);
  EXPECT_EQ(TQMPlottingList::WordNumFromPlotPixelPosition(points, c.overall, c.words_in_file, c.pixel, c.width),
            c.word);
}

// The two half cases work as a pair: rounding halves up would give 3 for 2.5, and cutting off
// would give 7 for 7.5. The second also has its pixel beyond the width, and its answer 8 beyond
// the 5 words, so the result is not held to the text's length.
INSTANTIATE_TEST_SUITE_P(Cases, PixelTest,
                         ::testing::Values(PixelCase{1000, true, 500, 50, 100, 500},   // the overall list's range
                                           PixelCase{1000, false, 500, 50, 100, 250},  // the row's words
                                           PixelCase{0, false, 5, 1, 2, 2},            // 2.5 to even
                                           PixelCase{0, false, 5, 3, 2, 8},            // 7.5 to even
                                           PixelCase{0, false, 500, 50, -100, 250},    // width taken whole
                                           PixelCase{0, false, 500, 50, 0, 0}));       // no width

class PlotListTest : public ::testing::Test {
protected:
  void SetUp() override { platform::UseSettingsInMemory(); }

  // Rows of points, each row one entry.
  void AddRow(int32_t words, std::vector<int32_t> positions) {
    TVersion21PlotEntryRec d;
    d.words_in_file = words;
    // Has to be counted before the next statement moves positions away.
    d.hits = static_cast<int32_t>(positions.size());
    list_.Add(std::make_unique<TConcordancePlotEntry>(&list_, d, PointsAt(words, std::move(positions)), false, false));
  }

  TConcPlotList list_{nullptr, 0, 1252, 1033};
};

TEST_F(PlotListTest, ATextOfFewerThanAHundredWordsFindsOnlyAnExactHit) {
  auto points = PointsAt(99, {10, 11});
  EXPECT_EQ(list_.NearestContextWord(*points, 99, 11, 0, 3).hitnum, 1);
  // Word 12 is just one away from the hit at 11, yet it finds nothing, whereas the 1000-word text
  // of the next test accepts a hit five words away.
  const TContextHitnumAndWordnum_rec none = list_.NearestContextWord(*points, 99, 12, 0, 3);
  EXPECT_EQ(none, TContextHitnumAndWordnum_rec{});
  // A miss keeps the last hit found.
  EXPECT_EQ(list_.LastGoodContextHitnumAndWordNumRec.wrdnum, 11);
  EXPECT_EQ(list_.LastGoodContextHitnumAndWordNumRec.grid_row_number, 3);
}

TEST_F(PlotListTest, TheEarlierOfTwoEquallyNearHitsWins) {
  auto points = PointsAt(1000, {100, 110, 120, 500});
  // Word 115 lies 5 words from both 110 and 120, so the tie decides and index 1 is expected. At
  // 119 the distances are 9 and 1, and 120 wins although it comes later.
  const TContextHitnumAndWordnum_rec hit = list_.NearestContextWord(*points, 1000, 115, 0, 2);
  EXPECT_EQ(hit.hitnum, 1);
  EXPECT_EQ(hit.wrdnum, 110);
  EXPECT_EQ(hit.ctx, u"at 0");
  EXPECT_EQ(hit.grid_row_number, 2);
  EXPECT_EQ(list_.NearestContextWord(*points, 1000, 119, 0, 2).wrdnum, 120);
}

TEST_F(PlotListTest, SteppingAcrossRowsSkipsEmptyRowsAndEndsAtEitherEnd) {
  AddRow(1000, {10, 20});
  AddRow(1000, {});
  AddRow(1000, {30});
  // Stepping starts from the last good hit, which this call sets to hit 1 of row 0. The grid row
  // passed in is one above the list index (1 for row 0, 3 for row 2 below), while
  // NextGeneralPlotList gives back the list index itself.
  ASSERT_EQ(list_.NearestContextWord(*list_.GeneralPlotListOfRow(0), 1000, 20, 0, 1).hitnum, 1);

  int32_t gridrow = -1;
  // From the last hit of row 0 to the first of row 2.
  EXPECT_EQ(list_.NextGeneralPlotList(+1, gridrow), list_.GeneralPlotListOfRow(2));
  EXPECT_EQ(gridrow, 2);
  EXPECT_EQ(list_.LastGoodContextHitnumAndWordNumRec.hitnum, 0);
  // Back from the first hit of row 2 to the last of row 0.
  EXPECT_EQ(list_.NextGeneralPlotList(-1, gridrow), list_.GeneralPlotListOfRow(0));
  EXPECT_EQ(gridrow, 0);
  EXPECT_EQ(list_.LastGoodContextHitnumAndWordNumRec.hitnum, 1);
  // A step inside a row gives back the same list and moves only the hit number, here from 1 to 0.
  // The next step back finds no earlier hit and gives a null pointer.
  EXPECT_EQ(list_.NextGeneralPlotList(-1, gridrow), list_.GeneralPlotListOfRow(0));
  EXPECT_EQ(list_.LastGoodContextHitnumAndWordNumRec.hitnum, 0);
  EXPECT_EQ(list_.NextGeneralPlotList(-1, gridrow), nullptr);

  // Sets the starting point afresh at the only hit of the last row, so that the step forward has
  // nowhere to go.
  ASSERT_EQ(list_.NearestContextWord(*list_.GeneralPlotListOfRow(2), 1000, 30, 0, 3).hitnum, 0);
  EXPECT_EQ(list_.NextGeneralPlotList(+1, gridrow), nullptr);
}

TEST_F(PlotListTest, TheOverallRowComesFirstWhenShown) {
  AddRow(100, {5});
  list_.OverallPlotEntry->general_PlotEntryList = PointsAt(100, {7});
  // The overall entry already has points here, but it takes row 0 only once overall_row_wanted is
  // set. From then on each entry sits one row lower, and row 2 is past the end.
  EXPECT_EQ(list_.CPlotDatum(0), list_.Entry(0));
  EXPECT_EQ(list_.OverallCount(), 0);
  list_.overall_row_wanted = true;
  EXPECT_EQ(list_.CPlotDatum(0), list_.OverallPlotEntry.get());
  EXPECT_EQ(list_.CPlotDatum(1), list_.Entry(0));
  EXPECT_EQ(list_.CPlotDatum(2), nullptr);
  EXPECT_EQ(list_.OverallCount(), 1);
  EXPECT_EQ(list_.ConvertedForFrequency(1, 0), 0);
}

struct Per1000Case {
  int32_t hits;
  int32_t words;
  float per_1000;
};

TEST(HitsPer1000Test, RowsWithoutWordsGiveMinusOne) {
  // One hit in 4 words is 1 * 1000 / 4 = 250. With zero or negative words there is nothing to
  // divide by, and -1 cannot be mistaken for a real rate of 0.
  for (const Per1000Case& c : {Per1000Case{3, 1000, 3}, Per1000Case{1, 4, 250}, Per1000Case{2, 0, -1},
                               Per1000Case{2, -5, -1}})
    EXPECT_FLOAT_EQ(HitsPer1000(c.hits, c.words), c.per_1000) << c.hits << "/" << c.words;
}

}  // namespace
}  // namespace qm::concordance
