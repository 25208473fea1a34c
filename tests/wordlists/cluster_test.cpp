// Clusters computed from an index: the sequences counted at each occurrence
// of a word, boundaries, the end of the index, per-text counting, and the
// sequence tree that counts them.
#include <gtest/gtest.h>

#include <chrono>
#include <string_view>

#include "datamodel/progress.h"
#include "platform/services/status_bar.h"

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

// What the status bar is told, panel by panel, in order.
class TPanelLog : public platform::TStatusBarPanels {
public:
  TPanelLog() : TStatusBarPanels(9) {}
  void SetPanelText(int32_t panel, std::u16string_view text) override {
    said.emplace_back(panel, text);
    TStatusBarPanels::SetPanelText(panel, text);
  }
  std::vector<std::u16string> Of(int32_t panel) const {
    std::vector<std::u16string> texts;
    for (const auto& [p, text] : said)
      if (p == panel) texts.push_back(text);
    return texts;
  }
  std::vector<std::pair<int32_t, std::u16string>> said;
};

// The progress shows on a status bar of the test's own while it lives.
class ClusterProgress : public Clusters {
protected:
  void SetUp() override {
    Clusters::SetUp();
    datamodel::TProgressClass& progress = datamodel::GlobalProgress();
    fWasHidden = progress.Hidden;
    fWasAt = progress.AtShellOrTool;
    fWasBar = progress.ProgressStatusBar;
    progress.SetProgressStatusBar(&panels);
    progress.Show(platform::TShellOrTool::AtTool);
    progress.ClearBarsOnly();
    panels.said.clear();
  }
  void TearDown() override {
    datamodel::TProgressClass& progress = datamodel::GlobalProgress();
    progress.SetProgressStatusBar(fWasBar);
    progress.AtShellOrTool = fWasAt;
    progress.Hidden = fWasHidden;
    Clusters::TearDown();
  }

  // 300 words met once ("w000" to "w299") and "x", met kXs times: 301
  // words in the walk.
  static constexpr int32_t kXs = 10000;
  std::unique_ptr<TIndexHandler> WalkOf301Words() {
    std::string once, xs;
    for (int i = 0; i < 300; ++i) once += "w" + std::string(i < 10 ? "00" : i < 100 ? "0" : "") + std::to_string(i) + " ";
    for (int i = 0; i < kXs; ++i) xs += "x ";
    auto index = Index({once, xs});
    index->IndexSettings.SetClusterMaxSeconds(0);
    index->fOnClusterAddToWordlist = nullptr;
    return index;
  }

  TPanelLog panels;

private:
  bool fWasHidden = false;
  platform::TShellOrTool fWasAt = platform::TShellOrTool::AtShell;
  platform::TStatusBarPanels* fWasBar = nullptr;
};

// The walk names the word it is at, with how many are done, whenever its
// percentage changes; while every word is processed, a word at the same
// percentage is named only when the last was named over 5 seconds before.
TEST_F(ClusterProgress, TheWalkNamesItsWordsAsThePercentageOrTheClockMoves) {
  struct TCase {
    const char* name;
    bool process_all;
    std::chrono::milliseconds per_clock_reading;  // read twice per word
    std::size_t words_named;
  };
  const TCase cases[] = {
      {"a clock that stands", true, std::chrono::milliseconds(0), 101},
      // Of the words at one percentage (mostly three), the second comes
      // only 5 s after the first was named, the third 10 s after.
      {"five seconds per word", true, std::chrono::milliseconds(2500), 200},
      {"over five seconds per word", true, std::chrono::milliseconds(2501), 301},
      {"chosen words", false, std::chrono::milliseconds(0), 301},
  };
  auto index = WalkOf301Words();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    index->IndexSettings.SetIndexProcessAll(c.process_all);
    if (!c.process_all)
      for (const auto& entry : index->TypeIndexTree) index->AddToItemsToProcess(entry.second.w);
    std::chrono::steady_clock::time_point now;
    index->fNow = [&now, step = c.per_clock_reading] { return now += step; };
    panels.said.clear();
    ASSERT_TRUE(index->ComputeClusters());
    const std::vector<std::u16string> named = panels.Of(3);
    EXPECT_EQ(named.size(), c.words_named);
    ASSERT_FALSE(named.empty());
    EXPECT_EQ(named.front(), u"w000 (0/301)");
    EXPECT_EQ(named.back(), u"x (300/301)");
    EXPECT_EQ(panels.Of(8), (std::vector<std::u16string>{u"Computing clusters"}));
    EXPECT_EQ(datamodel::GlobalProgress().Params().RunningWords(), 300 + kXs);
    // The walk's percentage goes up to 100; the bars are cleared at the end.
    const std::vector<std::u16string> overall = panels.Of(1);
    ASSERT_EQ(overall.size(), 101u);
    EXPECT_EQ(overall.front(), u"1%");
    EXPECT_EQ(overall[99], u"100%");
    EXPECT_EQ(overall.back(), u"0%");
  }
}

// A word met over 300 times shows how far its own walk is every 4,096
// occurrences, back to nothing once it is walked.
TEST_F(ClusterProgress, AFrequentWordShowsItsOwnWalk) {
  auto index = WalkOf301Words();
  ASSERT_TRUE(index->ComputeClusters());
  EXPECT_EQ(panels.Of(0), (std::vector<std::u16string>{u"40%", u"81%", u"0%"}));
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
