// Patterns and clusters of the fixture concordance counted by hand, and the
// whole-word relation between clusters.
#include <gtest/gtest.h>

#include "concordance/conc_cluster_compute.h"
#include "concordance/pattern_compute.h"
#include "derived_fixture.h"

namespace qm::concordance {
namespace {

using testing::DerivedListsTest;

// Gives the tests direct access to a row of computed patterns. ComputePatterns fills the list from
// the fixture's lines, and its rows are then checked as stored data, as grid values and as a word
// cloud. ComputeClusters does the same for clusters, and the last tests call FindRelatedClusters
// on hand-made records. The cast to a reference throws if a row is of another type.
const TPatternEntryRec& PatternRowData(T_WholeConcordHolder& h, int32_t i) {
  return dynamic_cast<const TPatternEntry&>(*h.PatternsList().GetItem(i)).data;
}

TEST_F(DerivedListsTest, PatternRowsRankEachPositionsWords) {
  ConcordanceOfFixture();
  ASSERT_TRUE(ComputePatterns(*holder_));
  EXPECT_TRUE(holder_->work_done.Patterns_computed);
  // Position 51 holds "sat" and "ran": two rows.
  ASSERT_EQ(holder_->PatternsList().Count(), 2);
  const TPatternEntryRec& first = PatternRowData(*holder_, 0);
  // Index 0 is position 45 and index 10 is position 55. A row is not a concordance line: row 0
  // holds the top word of each position and row 1 the second. At position 51 "ran" and "sat" both
  // occur once, and "ran" comes first.
  const std::array<std::u16string, 11> words{u"sat", u"on", u"the", u"mat", u"the", u"cat",
                                             u"ran", u"on", u"the", u"mat", u"the"};
  const std::array<int32_t, 11> freqs{1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 1};
  EXPECT_EQ(first.words, words);
  EXPECT_EQ(first.freqs, freqs);
  const TPatternEntryRec& second = PatternRowData(*holder_, 1);
  EXPECT_EQ(second.words[6], u"sat");
  EXPECT_EQ(second.freqs[6], 1);
  EXPECT_EQ(second.words[0], u"");
  EXPECT_EQ(second.freqs[0], 0);
  EXPECT_EQ(PatternWord(holder_->PatternsList(), 0, 4), u"the");
  EXPECT_EQ(PatternFrequency(holder_->PatternsList(), 0, 4), 2);
  // Arguments are column, then row. Column 5 is index 4, position 49; an empty cell and a row
  // outside the list both give 0.
  EXPECT_EQ(holder_->PatternsList().OnNumericalData(5, 0), 2.0f);  // position 49
  EXPECT_EQ(holder_->PatternsList().OnNumericalData(1, 1), 0.0f);
  EXPECT_EQ(holder_->PatternsList().OnNumericalData(1, 7), 0.0f);
}

// A word cloud of the patterns takes the cloud column's position: each
// row's word there, weighted by its frequency; an empty datum ends it.
TEST_F(DerivedListsTest, PatternCloudIsTheWordsOfOnePosition) {
  ConcordanceOfFixture();
  ASSERT_TRUE(ComputePatterns(*holder_));
  TPatternsList& list = holder_->PatternsList();
  struct CloudCase {
    int32_t column;
    std::vector<std::pair<std::u16string, int32_t>> cloud;
  };
  const CloudCase cases[] = {
      {5, {{u"the", 2}}},                // position 49: "the" twice, no second word
      {7, {{u"ran", 1}, {u"sat", 1}}},  // position 51
  };
  for (const CloudCase& c : cases) {
    list.cloudDataCol = c.column;
    // The cloud is handed out one datum at a time, so the counter goes back to 0 before each
    // column is walked.
    list.nextWordCloudNum = 0;
    std::vector<std::pair<std::u16string, int32_t>> cloud;
    for (datamodel::TWordFreqAndSourceNum d = list.GetNextCloudDatum(); d.source_num > 0; d = list.GetNextCloudDatum()) {
      EXPECT_EQ(d.source_num, static_cast<int32_t>(cloud.size()) + 1);
      // A row without a word at this position still has a source number but weighs 0, so it is
      // passed over without ending the loop.
      if (d.weight > 0) cloud.emplace_back(d.word, d.weight);
      ASSERT_LE(cloud.size(), 2u);
    }
    EXPECT_EQ(cloud, c.cloud) << "column " << c.column;
  }
}

// With a minimum frequency of 2, "ran" and "sat" drop out at position 51 and no position has a
// second word left. The list shrinks from two rows to one, filled at positions 49 and 50 alone.
class PatternThresholdTest : public DerivedListsTest {
  void ConfigureDerived(platform::TConcSettingsRec32& s) override {
    s.SetMinCollocateFrequency(2);
    s.SetMinCollocateLength(2);
  }
};

TEST_F(PatternThresholdTest, WordsMustBeFrequentAndLongerThanTheMinimum) {
  ConcordanceOfFixture();
  ASSERT_TRUE(ComputePatterns(*holder_));
  ASSERT_EQ(holder_->PatternsList().Count(), 1);
  const TPatternEntryRec& row = PatternRowData(*holder_, 0);
  for (std::size_t i = 0; i < row.words.size(); ++i) {
    const bool kept = i == 4 || i == 5;  // "the" and "cat" twice, three letters
    EXPECT_EQ(!row.words[i].empty(), kept) << i;
  }
}

TEST_F(DerivedListsTest, RightToLeftPatternCellsMirrorWordAndFrequencyTogether) {
  ConcordanceOfFixture();
  ASSERT_TRUE(ComputePatterns(*holder_));
  // Set after the patterns are computed, so mirroring needs no new count. Cell c now shows index
  // 10 - c: cell 6 is index 4, "the" with frequency 2. If the frequency were not mirrored too, it
  // would be the 1 of "ran".
  holder_->PatternsList().SetLCID(1025);  // a right-to-left language
  EXPECT_EQ(PatternWord(holder_->PatternsList(), 0, 0), u"the");   // position 55
  EXPECT_EQ(PatternFrequency(holder_->PatternsList(), 0, 0), 1);
  EXPECT_EQ(PatternWord(holder_->PatternsList(), 0, 6), u"the");   // position 49
  EXPECT_EQ(PatternFrequency(holder_->PatternsList(), 0, 6), 2);
}

class ClusterTest : public DerivedListsTest {
protected:
  // Lengths of two and three words give shorter and longer clusters to relate, and a minimum
  // frequency of 1 keeps those found in one line.
  void ConfigureDerived(platform::TConcSettingsRec32& s) override {
    s.SetClusterSizeSmallest(1);  // clusters start at 49 or 50
    s.SetClusterSizeLargest(0);
    s.SetMinClusterLength(2);
    s.SetMaxClusterLength(3);
    s.SetMinClusterFrequency(1);
    s.SetKeepClusterCase(true);
  }
};

const TClusterEntryRec& ClusterData(T_WholeConcordHolder& h, int32_t i) {
  return dynamic_cast<const TConcordanceClusterEntry&>(*h.ClusterList().GetItem(i)).data;
}

TEST_F(ClusterTest, ClustersStartingNearTheHit) {
  ConcordanceOfFixture();
  ASSERT_TRUE(ComputeClusters(*holder_, true));
  EXPECT_TRUE(holder_->work_done.Clusters_computed);
  // "cat ran" cannot grow to three words: line 2 ends after "ran".
  const std::vector<std::pair<std::u16string, int32_t>> expected{
      {u"the cat", 2},     {u"cat ran", 1},     {u"cat sat", 1},
      {u"cat sat on", 1},  {u"the cat ran", 1}, {u"the cat sat", 1},
  };
  ASSERT_EQ(holder_->ClusterList().Count(), static_cast<int32_t>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const TClusterEntryRec& d = ClusterData(*holder_, static_cast<int32_t>(i));
    EXPECT_EQ(d.text, expected[i].first) << i;
    EXPECT_EQ(d.freq, expected[i].second) << i;
    EXPECT_EQ(d.length, static_cast<int32_t>(std::count(d.text.begin(), d.text.end(), u' ')) + 1) << i;
  }
  // Related clusters are joined by a comma without a space, each with its own frequency. A cluster
  // names longer ones that hold its words, wherever the words stand in them.
  EXPECT_EQ(ClusterData(*holder_, 0).related, u"the cat ran (1),the cat sat (1)");
  EXPECT_EQ(ClusterData(*holder_, 2).related, u"cat sat on (1),the cat sat (1)");
  // The value 2 matches the highest frequency here, not the six rows of the list.
  EXPECT_EQ(holder_->max_clusters_found, 2);

  TConcordanceClusterList& list = holder_->ClusterList();
  // Column 2 gives the frequency, column 4 the length in words and column 0 the row number counted
  // from 1. Column 0 answers even for a row outside the list, where column 2 gives 1.
  EXPECT_EQ(list.OnNumericalData(2, 0), 2.0f);
  EXPECT_EQ(list.OnNumericalData(4, 3), 3.0f);
  EXPECT_EQ(list.OnNumericalData(0, 99), 100.0f);
  EXPECT_EQ(list.OnNumericalData(2, 99), 1.0f);  // outside the list

  // Lists of version 10 kept no lengths.
  for (int32_t i = 0; i < list.Count(); ++i) dynamic_cast<TConcordanceClusterEntry&>(*list.GetItem(i)).data.length = 0;
  // Lengths are worked out again from the text: row 3, "cat sat on", gets 3.
  SetClusterLengths(list);
  EXPECT_EQ(ClusterData(*holder_, 3).length, 3);
}

class PunctuationBoundClusterTest : public ClusterTest {
  void ConfigureDerived(platform::TConcSettingsRec32& s) override {
    // The base settings go in first because the lines below replace some of them; called last, it
    // would undo them.
    ClusterTest::ConfigureDerived(s);
    s.SetClusterSizeSmallest(3);  // from 47: "the mat the" crosses the full stop
    s.SetMinClusterLength(2);
    s.SetMaxClusterLength(2);
    s.SetCollocatesStopAt(1);
  }
};

TEST_F(PunctuationBoundClusterTest, ABoundaryBreaksAClusterOnlyInsideIt) {
  ConcordanceOfFixture();
  ASSERT_TRUE(ComputeClusters(*holder_, true));
  std::vector<std::u16string> texts;
  for (int32_t i = 0; i < holder_->ClusterList().Count(); ++i) {
    texts.push_back(ClusterData(*holder_, i).text);
    EXPECT_TRUE(ClusterData(*holder_, i).related.empty());  // one length only
  }
  // The full stop follows "mat", so its barrier lies at the end of "the mat" but between the words
  // of "mat the". The count is of rows with that text, not of its frequency.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), u"the mat"), 1);  // ends at the full stop
  EXPECT_EQ(std::count(texts.begin(), texts.end(), u"mat the"), 0);  // crosses it
}

struct RelatedCase {
  std::u16string shorter, longer;
  bool related;
};

class RelatedClustersTest : public ::testing::TestWithParam<RelatedCase> {};

// The two records get different frequencies, 3 and 2, so the test can see that each side shows the
// other's number. The relation is written on both records or on neither.
TEST_P(RelatedClustersTest, RelatesWholeWordsOfLongerClustersOnly) {
  const RelatedCase& c = GetParam();
  const auto words = [](const std::u16string& t) { return static_cast<int32_t>(std::count(t.begin(), t.end(), u' ')) + 1; };
  std::vector<TClusterEntryRec> clusters{{3, words(c.shorter), c.shorter, {}}, {2, words(c.longer), c.longer, {}}};
  FindRelatedClusters(clusters);
  EXPECT_EQ(clusters[0].related, c.related ? c.longer + u" (2)" : u"");
  EXPECT_EQ(clusters[1].related, c.related ? c.shorter + u" (3)" : u"");
}

// "in them all" and "begin the end" contain the letters of "in the" but not as whole words, one
// failing at its right edge and the other at its left. Equal texts are not related, and a match at
// the end of the longer cluster counts as much as one at its start.
INSTANTIATE_TEST_SUITE_P(Clusters, RelatedClustersTest,
                         ::testing::Values(RelatedCase{u"in the", u"in the end", true},
                                           RelatedCase{u"in the", u"at the end in the", true},
                                           RelatedCase{u"in the", u"in them all", false},
                                           RelatedCase{u"in the", u"begin the end", false},
                                           RelatedCase{u"the end", u"the end", false},
                                           RelatedCase{u"in the", u"of the", false}));

}  // namespace
}  // namespace qm::concordance
