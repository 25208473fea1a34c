// Plot and time-line row texts: every position or period up to the limit,
// and the "etc." part only when some were left out.
#include "app/grid_row_texts.h"

#include <gtest/gtest.h>

namespace qm::app {
namespace {

datamodel::TGeneralPlotDataList PlotRow() {
  datamodel::TGeneralPlotDataList row(1200, 8);
  for (int32_t position : {5, 70, 900}) row.Add({position, u""});
  return row;
}

TEST(GridRowTextsTest, PlotRowListsItsPositionsUpToTheLimit) {
  const struct {
    int32_t limit;
    std::u16string text;
  } cases[] = {
      {10, u"1,200 words in the file. Plot positions: 5,70,900"},
      {3, u"1,200 words in the file. Plot positions: 5,70,900"},
      {2, u"1,200 words in the file. Plot positions: 5,70 (etc.)"},
      {0, u"1,200 words in the file. Plot positions:  (etc.)"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlotDataAsString(PlotRow(), c.limit), c.text) << c.limit;
}

TEST(GridRowTextsTest, TimeLineRowWritesEachPeriodAsHitsAndWords) {
  concordance::TTimeLineDataRec row;
  row.words = 300;
  row.per_period = {{2, 100}, {0, 200}};
  EXPECT_EQ(TimeLineDataAsString(row, 10), u"300 words in the file. Plot positions (Hits,Words):(2,100),(0,200)");
  EXPECT_EQ(TimeLineDataAsString(row, 1), u"300 words in the file. Plot positions (Hits,Words):(2,100) (etc.)");
}

}  // namespace
}  // namespace qm::app
