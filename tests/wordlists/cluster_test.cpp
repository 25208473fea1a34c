// Clusters computed from an index: the sequences counted at each occurrence
// of a word, boundaries, the end of the index, per-text counting, and the
// sequence tree that counts them.
#include <gtest/gtest.h>

#include "tests/wordlists/index_test_support.h"
#include "wordlists/cluster_neighbour_tree.h"

namespace qm::wordlists {
namespace {

using testing::IndexTest;
using testing::kThreeTexts;

struct TClusterSeen {
  std::u16string base;
  std::u16string text;
  int32_t freq;
  int32_t n_files;
  int32_t tree;
  int32_t trees;
  bool operator==(const TClusterSeen&) const = default;
};

void PrintTo(const TClusterSeen& c, std::ostream* os) {
  *os << platform::Utf16ToUtf8(c.base) << ": " << platform::Utf16ToUtf8(c.text) << " f" << c.freq << " t" << c.n_files
      << " tree " << c.tree << "/" << c.trees;
}

class Clusters : public IndexTest {
protected:
  std::unique_ptr<TIndexHandler> Index(const std::vector<std::string>& texts) {
    auto index = BuiltAndReopened(texts);
    platform::TWordlistIndexSettingsRec& s = index->IndexSettings;
    s.SetClusterMinLength(2);
    s.SetClusterMaxLength(3);
    s.SetClusterMinFrequency(1);
    s.SetIndexMinTypeFrequency(1);
    s.SetClusterMaxPercent(100.0f);
    s.SetClusterStopAt(2);
    s.SetIndexProcessAll(true);
    index->fOnClusterAddToWordlist = [this](TIndexHandler& h, const TIndexTypeRec& base, float, const TNeighbourRec& c,
                                            int32_t, int32_t, int32_t tree, int32_t trees) {
      seen.push_back({base.w, h.TypeRecArrayToString(c.neighbours).s, c.freq, c.neighbour_n_files, tree, trees});
    };
    index->fOnClustersDoneFindPhrases = [this](TIndexHandler&) { ++done; };
    return index;
  }

  std::vector<std::u16string> TextsFor(const std::u16string& base) const {
    std::vector<std::u16string> texts;
    for (const TClusterSeen& c : seen)
      if (c.base == base) texts.push_back(c.text);
    return texts;
  }

  std::vector<TClusterSeen> seen;
  int done = 0;
};

TEST_F(Clusters, EachLengthFromTheWordIsCounted) {
  auto index = Index({"w x y z"});
  ASSERT_TRUE(index->ComputeClusters());
  EXPECT_TRUE(index->ClustersComputed);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(TextsFor(u"w"), (std::vector<std::u16string>{u"w x", u"w x y"}));
}

TEST_F(Clusters, ABoundaryEndsTheLongerClusters) {
  auto index = Index({"w x. y z"});
  ASSERT_TRUE(index->ComputeClusters());
  EXPECT_EQ(TextsFor(u"w"), (std::vector<std::u16string>{u"w x"}));
}

TEST_F(Clusters, ClustersAtTheEndOfTheIndexAreKept) {
  auto index = Index({"a b w x"});
  ASSERT_TRUE(index->ComputeClusters());
  EXPECT_EQ(TextsFor(u"w"), (std::vector<std::u16string>{u"w x"}));
  EXPECT_TRUE(TextsFor(u"x").empty());
}

TEST_F(Clusters, OnlyChosenItemsAreCountedFromEveryStart) {
  auto index = Index({"a w x y z"});
  index->IndexSettings.SetIndexProcessAll(false);
  index->AddToItemsToProcess(u"x");
  ASSERT_TRUE(index->ComputeClusters());
  EXPECT_EQ(TextsFor(u"x"), (std::vector<std::u16string>{u"x y", u"w x y", u"x y z"}));
  EXPECT_TRUE(TextsFor(u"w").empty());
}

TEST_F(Clusters, FrequenciesAndTextsAddUpOverOccurrences) {
  auto index = Index(kThreeTexts);
  index->IndexSettings.SetClusterMinFrequency(2);
  ASSERT_TRUE(index->ComputeClusters());
  const std::vector<TClusterSeen> expected = {{u"sat", u"sat on", 2, 2, 0, 1}, {u"sat", u"sat on the", 2, 2, 0, 1}};
  std::vector<TClusterSeen> ofSat;
  for (const TClusterSeen& c : seen)
    if (c.base == u"sat") ofSat.push_back(c);
  EXPECT_EQ(ofSat, expected);
  EXPECT_EQ(index->fMost_frequent_cluster, 2);
}

TEST_F(Clusters, PerTextModeCountsEachTextInItsOwnTree) {
  auto index = Index({"w x", "w x"});
  index->IndexSettings.SetClustersPerText(true);
  ASSERT_TRUE(index->ComputeClusters());
  const std::vector<TClusterSeen> expected = {{u"w", u"w x", 1, 1, 0, 2}, {u"w", u"w x", 1, 1, 1, 2}};
  EXPECT_EQ(seen, expected);
}

TEST_F(Clusters, ALongestClusterBeyondOneReadIsCutToIt) {
  auto index = Index(kThreeTexts);
  index->IndexSettings.SetClusterMaxLength(5000);
  index->IndexSettings.SetClusterStopAt(6);
  ASSERT_TRUE(index->ComputeClusters());
  const std::vector<TClusterSeen> wide = seen;
  seen.clear();
  index->IndexSettings.SetClusterMaxLength(kMaxTokensReadAtOnce);
  ASSERT_TRUE(index->ComputeClusters());
  EXPECT_EQ(seen, wide);
  EXPECT_FALSE(seen.empty());
}

TEST(NeighbourTree, CountsOccurrencesAndChangesOfText) {
  TNeighbourTree tree(2, 2, 3);
  for (int32_t text : {1, 1, 2}) tree.Add({1, text, 1, {7, 8}});
  tree.Add({1, 1, 1, {7, 9}});
  tree.WalkInOrder();
  ASSERT_EQ(tree.identical_neighbour_Rec_lists.size(), 1u);
  EXPECT_EQ(tree.identical_neighbour_Rec_lists[0].freq, 3);
  EXPECT_EQ(tree.identical_neighbour_Rec_lists[0].neighbour_n_files, 2);
  EXPECT_EQ(tree.most_frequent_cluster, 3);
}

TEST(SequenceOrder, ShorterFirstThenUnsignedElements) {
  EXPECT_LT(CompareTypeRecArrays({9, 9}, {1, 1, 1}), 0);
  EXPECT_LT(CompareTypeRecArrays({1, 2}, {1, kGapTypeNumber}), 0);
  EXPECT_GT(CompareTypeRecArrays({2, 0}, {1, 5}), 0);
  EXPECT_EQ(CompareTypeRecArrays({3, 4}, {3, 4}), 0);
}

}  // namespace
}  // namespace qm::wordlists
