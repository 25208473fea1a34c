// Finds in the concordance, collocate and cluster lists (a whole line,
// collocate or cluster, and part of one), whether every line knows the
// words around it, and pattern cells with the frequencies a status bar
// shows.
#include <gtest/gtest.h>

#include "concordance/collocate_compute.h"
#include "concordance/conc_cluster_compute.h"
#include "concordance/pattern_compute.h"
#include "derived_fixture.h"
#include "platform/rt/resources.h"

namespace qm::concordance {
namespace {

using testing::DerivedListsTest;

// Computes collocates and clusters from the fixture concordance and then searches all three lists
// through their shared base class. The settings admit clusters of two or three words that occur
// just once, which "cat sat on" needs in order to be there. Finds return a row, or -1 for a text
// that is absent. The later tests use the same concordance for the average word frequency and for
// the text of pattern cells.
class ListFindsTest : public DerivedListsTest {
protected:
  void ConfigureDerived(platform::TConcSettingsRec32& s) override {
    s.SetClusterSizeSmallest(1);
    s.SetClusterSizeLargest(0);
    s.SetMinClusterLength(2);
    s.SetMaxClusterLength(3);
    s.SetMinClusterFrequency(1);
    s.SetKeepClusterCase(true);
  }
};

std::u16string LineText(TConcordanceList& list, int32_t row) {
  const datamodel::TStoredWord& line = list.Line(row)->ThisListsMainWord();
  // Callers get UTF-16 in either case: a one-byte line is converted with the list's own code page.
  return line.IsUnicode() ? line.Wide() : line.ToWide(list.Codepage);
}

TEST_F(ListFindsTest, EachListFindsWholeAndPartTexts) {
  ConcordanceOfFixture();
  // The derived lists must be computed before they are searched, and a failure here ends the test.
  ASSERT_TRUE(ComputeCollocates(*holder_));
  ASSERT_TRUE(ComputeClusters(*holder_, true));
  TConcordanceList& lines = holder_->ConcordanceList();
  TCollocateList& collocates = holder_->CollocateList();
  TConcordanceClusterList& clusters = holder_->ClusterList();
  // The test does not assume an order of lines: it looks for "ran" in row 0 and otherwise takes
  // row 1.
  const int32_t ran_line = LineText(lines, 0).find(u"ran") != std::u16string::npos ? 0 : 1;
  struct TCase {
    const char* name;
    datamodel::TQMBaseDataClass& list;
    std::u16string whole;  // a whole text of a row
    std::u16string part;   // found inside a row, in any case
    std::u16string absent;
  };
  const TCase cases[] = {
      {"lines", lines, LineText(lines, ran_line), u"RAN", u"dog"},
      {"collocates", collocates, u"mat", u"AT", u"dog"},
      {"clusters", clusters, u"cat sat on", u"SAT O", u"cat dog"},
  };
  for (const TCase& c : cases) {
    const int32_t row = c.list.Find_WordStr(c.whole, false);
    // Fatal, so a list that misses its own text ends the test with the list's name in the message.
    ASSERT_GE(row, 0) << c.name;
    EXPECT_EQ(c.list.Find_WordStr(c.absent, false), -1) << c.name;
    EXPECT_GE(c.list.Find_PosWordStr(c.part, false, false, false, false, 0), 0) << c.name;
    EXPECT_EQ(c.list.Find_PosWordStr(c.absent, false, false, false, false, 0), -1) << c.name;
  }
  EXPECT_EQ(lines.Find_PosWordStr(u"ran", false, false, false, false, 0), ran_line);
  // With false, "MAT" still finds the row holding "mat"; the cluster find below passes true and
  // gives the text in its own case.
  const int32_t mat = collocates.Find_WordStr(u"MAT", false);
  ASSERT_GE(mat, 0);
  EXPECT_EQ(dynamic_cast<TCollocateEntry&>(*collocates.GetItem(mat)).data.collocate, u"mat");
  const int32_t sat_on = clusters.Find_WordStr(u"cat sat on", true);
  ASSERT_GE(sat_on, 0);
  EXPECT_EQ(dynamic_cast<TConcordanceClusterEntry&>(*clusters.GetItem(sat_on)).data.text, u"cat sat on");
}

TEST_F(ListFindsTest, LinesWithoutTheirContextWordsLeaveTheAverageFrequencyUnknown) {
  ConcordanceOfFixture();
  TConcordanceList& lines = holder_->ConcordanceList();
  EXPECT_TRUE(lines.AnyUnknownAverageWordFrequency());
  // Lines of the fixture start without context words, which makes the average unknown. One entry
  // per line is enough to change the answer.
  for (int32_t row = 0; row < lines.Count(); ++row) lines.Line(row)->fData.other_context_words.Add({-4, 3, 0});
  EXPECT_FALSE(lines.AnyUnknownAverageWordFrequency());
}

TEST_F(ListFindsTest, PatternCellsShowFrequenciesForTheStatusBar) {
  ConcordanceOfFixture();
  ASSERT_TRUE(ComputePatterns(*holder_));
  TPatternsList& patterns = holder_->PatternsList();
  // Grid column 5 is position 49: "the" twice, nothing on row 2.
  struct TCase {
    bool for_statusbar;
    int32_t grid_row;
    std::u16string text;
  };
  // Taken from the resources instead of being spelled out, so a change of wording does not break
  // the test.
  const std::u16string below = platform::ResourceText("_QMBelowCollocMinFreq");
  for (const TCase& c : {TCase{false, 1, u"the"}, TCase{true, 1, u"the (2)"}, TCase{false, 2, u""},
                         TCase{true, 2, below}}) {
    // The flag changes the text of the same cell: "the" becomes "the (2)", and an empty cell gives
    // the message about the minimum frequency. It must be set before the cell is asked for.
    patterns.GetDataForStatusbar = c.for_statusbar;
    int32_t row = c.grid_row;
    const datamodel::drawgrid_data_rec rec = patterns.DrawgridDataRec(5, row, patterns.BaseGridKind, true);
    EXPECT_EQ(rec.text, c.text) << c.for_statusbar << " row " << c.grid_row;
  }
}

}  // namespace
}  // namespace qm::concordance
