// Phrase frames and cluster word lists: gapped patterns, frames shared by
// clusters, joining clusters by whole words, and the rows the cluster
// events of an index make.
#include <gtest/gtest.h>

#include "tests/wordlists/index_test_support.h"
#include "wordlists/cluster_joins.h"
#include "wordlists/cluster_wordlists.h"
#include "wordlists/phrase_frame_patterns.h"
#include "wordlists/wordlist.h"

namespace qm::wordlists {
namespace {

using testing::IndexTest;

// The numbers stand for words, so that a pattern reads like the words it holds. x must differ from
// a to d, and _ is the gap itself, which makes {a, _, c} the very array the generator and the
// clusters produce.
constexpr uint32_t a = 1, b = 2, c = 3, d = 4, x = 9, _ = kGapTypeNumber;

// The expected lists fix the order as well as the content. Windows run from the full length down
// to three items, and within a length the gap moves rightwards while the window start moves
// fastest: a b c d gives a _ c, b _ d, then a b _, b c _. The first item is never the gap, and two
// items give nothing.
TEST(GappedComb, GeneratesLongestWindowsFirst) {
  const struct {
    TTypeRecArray pattern;
    std::vector<TTypeRecArray> expected;
  } cases[] = {
      {{a, b}, {}},
      {{a, b, c}, {{a, _, c}, {a, b, _}}},
      {{a, b, c, d}, {{a, _, c, d}, {a, b, _, d}, {a, b, c, _}, {a, _, c}, {b, _, d}, {a, b, _}, {b, c, _}}},
  };
  // One generator serves every case, so Generate must replace the combis of the pattern before it.
  TGappedComb gapped;
  for (const auto& t : cases) {
    gapped.Generate(t.pattern);
    EXPECT_EQ(gapped.combis, t.expected) << t.pattern.size();
  }
}

// The list is set to Unicode because AddRow stores its words as 16-bit strings.
std::unique_ptr<TQMWordList> NewList() {
  auto list = std::make_unique<TQMWordList>(datamodel::EntriesClassOf<TWordlistEntry>(), nullptr, 0,
                                            platform::list_type::WordList);
  list->SetUnicode(true);
  return list;
}

// The result of AddEntry is the index that Entry looks up, so the pointer is to the row just
// added. The list must outlive the clusters that are given it.
datamodel::TQMBaseListObject* AddRow(TQMWordList& list, const std::u16string& word, int32_t f) {
  return list.Entry(list.AddEntry({1, f, datamodel::TStoredWord(word), datamodel::TStoredWord(std::u16string()),
                                   datamodel::TStoredWord(std::u16string())}));
}

struct TFrame {
  TTypeRecArray pattern;
  int32_t frequency;
  std::size_t rows;
  bool operator==(const TFrame&) const = default;
};

// The callback runs during WalkInOrder and copies what it needs, so the frames stay valid after
// the walk. They come in walking order, which the comparisons rely on.
std::vector<TFrame> FramesOf(TNeighbourRecList& clusters) {
  std::vector<TFrame> frames;
  clusters.PhraseFrames([&](const TNeighbourPatternRec& np) {
    frames.push_back({np.neighbour_pattern, np.frequency, np.linked_WL_entries.size()});
  })->WalkInOrder();
  return frames;
}

TEST(PhraseFrames, AFrameNeedsTwoClustersAndItsFrequency) {
  auto list = NewList();
  TNeighbourRecList clusters;
  // Of the windows of a b c and a x c only a _ c is common to both. Its frequency is the sum over
  // its clusters, 3 + 2 = 5, and its two rows are those of the clusters.
  clusters.AddANeighbourRec(AddRow(*list, u"a b c", 3), {1, 1, 3, {a, b, c}});
  clusters.AddANeighbourRec(AddRow(*list, u"a x c", 2), {1, 1, 2, {a, x, c}});
  clusters.min_freq = 5;
  EXPECT_EQ(FramesOf(clusters), (std::vector<TFrame>{{{a, _, c}, 5, 2}}));
  // A limit of 5 keeps a frame of frequency 5 and a limit of 6 drops it, so min_freq is inclusive.
  clusters.min_freq = 6;
  EXPECT_TRUE(FramesOf(clusters).empty());
}

TEST(PhraseFrames, OneClusterNeverMakesAFrame) {
  auto list = NewList();
  TNeighbourRecList clusters;
  // Its two windows share the pattern a _ a, which still counts it once.
  clusters.AddANeighbourRec(AddRow(*list, u"a a a a", 50), {1, 1, 50, {a, a, a, a}});
  // With a frequency of 50 against a limit of 1, only the lack of a second cluster can keep the
  // frame out.
  clusters.min_freq = 1;
  EXPECT_TRUE(FramesOf(clusters).empty());
}

TEST(JoinClusters, ClustersJoinOnlyOnWholeWords) {
  auto list = NewList();
  // WITHIN THE END has IN THE END as its last letters, but the match starts inside WITHIN and so
  // must not count.
  for (const char16_t* w : {u"IN THE", u"IN THE END", u"WITHIN THE END"}) AddRow(*list, w, 2);
  JoinClusters(*list, true);
  EXPECT_EQ(list->JoinedCount(1), 1);  // IN THE under IN THE END
  EXPECT_EQ(list->JoinedCount(2), 0);
  EXPECT_TRUE(list->IsJoinedElsewhere(0));

  // With false the direction turns round: the shorter cluster in row 0 takes the longer one under
  // it.
  auto reversed = NewList();
  for (const char16_t* w : {u"IN THE", u"IN THE END"}) AddRow(*reversed, w, 2);
  JoinClusters(*reversed, false);
  EXPECT_EQ(reversed->JoinedCount(0), 1);
}

class ClusterWordlists : public IndexTest {
protected:
  // An index of texts whose settings keep every cluster of three words.
  std::unique_ptr<TIndexHandler> IndexOfThreeWordClusters(const std::vector<std::string>& texts) {
    // The limits are set after the index is built and opened again, and are in place before
    // ClusterRows calls ComputeClusters.
    auto index = BuiltAndReopened(texts);
    platform::TWordlistIndexSettingsRec& s = index->IndexSettings;
    s.SetClusterMinLength(3);
    s.SetClusterMaxLength(3);
    s.SetClusterMinFrequency(1);
    s.SetIndexMinTypeFrequency(1);
    s.SetClusterMaxPercent(100.0f);
    return index;
  }

  // The words of the rows the clusters of index make in list.
  static std::vector<std::u16string> ClusterRows(TIndexHandler& index, TQMWordList& list) {
    list.SetUnicode(false);  // as the index
    // The gatherer is bound before the clusters are computed, since it makes its rows from the
    // events raised during that computation.
    TClusterWordlistGatherer gatherer({&list});
    gatherer.BindTo(index);
    EXPECT_TRUE(index.ComputeClusters());
    std::vector<std::u16string> words;
    for (int32_t i = 0; i < list.Count(); ++i) words.push_back(list.Entry(i)->ThisListsMainWordAsWideString(false));
    return words;
  }
};

TEST_F(ClusterWordlists, ClustersBecomeRowsAndFramesJoinThem) {
  auto index = IndexOfThreeWordClusters({"a b c", "a x c", "q 1999 r"});
  index->IndexSettings.SetIndexProcessAll(true);
  auto list = NewList();
  EXPECT_EQ(ClusterRows(*index, *list), (std::vector<std::u16string>{u"a b c", u"a x c", u"q 1999 r", u"a * c"}));
  ASSERT_EQ(list->Count(), 4);
  // The frame a * c comes after the clusters and adds up one occurrence each of a b c and a x c.
  // It carries no count of texts, and both clusters are joined to it.
  EXPECT_EQ(list->Entry(3)->data.f, 2);
  EXPECT_EQ(list->Entry(3)->data.n_files, 0);
  EXPECT_EQ(list->JoinedCount(3), 2);
}

TEST_F(ClusterWordlists, NumbersAreLeftOutWhenAskedAndFramesCanBeTurnedOff) {
  auto index = IndexOfThreeWordClusters({"a b c", "a x c", "q # r"});
  platform::TWordlistIndexSettingsRec& s = index->IndexSettings;
  s.SetClusterNoPhraseFrames(true);
  // This is a local copy, so the choice about numbers has no effect until the settings are put
  // back into s.
  platform::TMutual_info_settings32 relationships = s.RelationshipSettings();
  relationships.SetOmitNumbers(true);
  s.SetRelationshipSettings(relationships);
  auto list = NewList();
  EXPECT_EQ(ClusterRows(*index, *list), (std::vector<std::u16string>{u"a b c", u"a x c"}));
}

}  // namespace
}  // namespace qm::wordlists
