// Resorting cluster and timeline rows by their keys.
#include <gtest/gtest.h>

#include "concordance/derived_lists.h"

namespace qm::concordance {
namespace {

// Fills cluster and timeline lists with a few hand-made rows, sorts them by one key after another
// and compares the resulting order of texts or labels. A sort takes three steps: SetSort chooses
// the key, SetASortAscends sets the direction of a level, and DoASort reorders the rows between
// two indexes. Sorts within a test work on the same list, so each starts from the order the last
// one left.
std::vector<std::u16string> ClusterTexts(TConcordanceClusterList& list) {
  std::vector<std::u16string> texts;
  for (int32_t i = 0; i < list.Count(); ++i)
    texts.push_back(dynamic_cast<const TConcordanceClusterEntry&>(*list.GetItem(i)).data.text);
  return texts;
}

// The rows go in unsorted, with frequencies 1, 3, 1 and 2. "b c" and "a b" tie on 1, which leaves
// their order to the second sort level.
void AddClusters(TConcordanceClusterList& list) {
  for (const TClusterEntryRec& d : {TClusterEntryRec{1, 2, u"b c", {}}, TClusterEntryRec{3, 3, u"a b c", {}},
                                    TClusterEntryRec{1, 2, u"a b", {}}, TClusterEntryRec{2, 2, u"c d", {}}}) {
    auto row = std::make_unique<TConcordanceClusterEntry>(&list, false);
    row->data = d;
    list.Add(std::move(row));
  }
}

TEST(DerivedListSorts, ClustersByFrequencyThenText) {
  TConcordanceClusterList list(1, 1252, 1033);
  AddClusters(list);
  // The current key is set to something else first, because SetSort returns true only when the key
  // changes, as the repeated call further down shows.
  list.fcurrentsort = TClusterSort::cs_by_cluster;
  EXPECT_TRUE(list.SetSort(TClusterSort::cs_by_frequency));
  // Level 1 is the text that settles ties. Level 0 is left alone and comes out descending: 3, 2,
  // then the two rows with 1, "a b" before "b c".
  list.SetASortAscends(1, true);
  list.DoASort(-1, 0, list.Count() - 1, false);
  EXPECT_EQ(ClusterTexts(list), (std::vector<std::u16string>{u"a b c", u"c d", u"a b", u"b c"}));

  EXPECT_FALSE(list.SetSort(TClusterSort::cs_by_frequency));
  EXPECT_TRUE(list.SetSort(TClusterSort::cs_by_cluster));
  list.SetASortAscends(0, true);
  list.DoASort(-1, 0, list.Count() - 1, false);
  EXPECT_EQ(ClusterTexts(list), (std::vector<std::u16string>{u"a b", u"a b c", u"b c", u"c d"}));
}

// The set key sorts by category (rows without one last), then by text; a
// custom alphabet replaces the text key before a sort.
TEST(DerivedListSorts, ClustersBySetAndByTheCustomAlphabet) {
  TConcordanceClusterList list(1, 1252, 1033);
  AddClusters(list);
  constexpr int32_t kSetColumn = 3;
  list.GetItem(0)->SetCategoryString(u"y", kSetColumn);  // "b c"
  list.GetItem(3)->SetCategoryString(u"x", kSetColumn);  // "c d"
  list.GetItem(2)->SetCategoryString(u"y", kSetColumn);  // "a b"
  // Categories are stored under a column number, so the list must be told the same column before
  // sorting by set.
  list.current_sort_column = kSetColumn;
  EXPECT_TRUE(list.SetSort(TClusterSort::cs_cluster_set));
  EXPECT_EQ(list.SortLevelsAvailable(), 1);
  list.SetASortAscends(0, true);
  list.SetASortAscends(1, true);
  list.DoASort(-1, 0, list.Count() - 1, false);
  EXPECT_EQ(ClusterTexts(list), (std::vector<std::u16string>{u"c d", u"a b", u"b c", u"a b c"}));

  // With c before b before a, "c d" comes first and the two texts starting with a come last, the
  // shorter one ahead. The key asked for is the text, but the current sort reads as the custom one
  // afterwards.
  list.SetCustomSorting(u"c b a");
  EXPECT_TRUE(list.SetSort(TClusterSort::cs_by_cluster));
  list.SetASortAscends(0, true);
  list.DoASort(-1, 0, list.Count() - 1, false);
  EXPECT_EQ(list.fcurrentsort, TClusterSort::cs_customsort);
  EXPECT_EQ(ClusterTexts(list), (std::vector<std::u16string>{u"c d", u"b c", u"a b", u"a b c"}));
}

TEST(DerivedListSorts, ClusterCloudIsTheClustersByFrequency) {
  TConcordanceClusterList list(1, 1252, 1033);
  AddClusters(list);
  std::vector<std::pair<std::u16string, int32_t>> cloud;
  // The list remembers how far it has got, and a weight of 0 ends the loop. Rows come in stored
  // order, not sorted, and are numbered from 1.
  for (datamodel::TWordFreqAndSourceNum d = list.GetNextCloudDatum(); d.weight > 0; d = list.GetNextCloudDatum()) {
    EXPECT_EQ(d.source_num, static_cast<int32_t>(cloud.size()) + 1);
    cloud.emplace_back(d.word, d.weight);
  }
  EXPECT_EQ(cloud, (std::vector<std::pair<std::u16string, int32_t>>{{u"b c", 1}, {u"a b c", 3}, {u"a b", 1}, {u"c d", 2}}));
}

// Labels are one character each, so the joined string shows the row order.
std::u16string TimelineLabels(TTimelineList& list) {
  std::u16string labels;
  for (int32_t i = 0; i < list.Count(); ++i) labels += dynamic_cast<const TTimeLineEntry&>(*list.GetItem(i)).data.label;
  return labels;
}

struct TimelineSortCase {
  TTimelineSort key;
  std::u16string ascending;  // the labels in order
};

// Each key orders the rows by its own value; the set key by category, rows
// without one last; the alphabetical reset goes back to the labels,
// ascending, whatever the direction was.
TEST(DerivedListSorts, TimelineRowsByEachKey) {
  TTimelineList list(1, 1252, 1033);
  constexpr int32_t kSetColumn = 7;
  struct Row {
    char16_t label;
    int32_t words, hits;
    float per_1000, dispersion;
    const char16_t* set;
  };
  for (const Row& r : {Row{u'x', 100, 5, 7, 0.5f, u"b"}, Row{u'y', 50, 9, 2, 0.2f, u""}, Row{u'z', 300, 1, 4, 0.9f, u"a"}}) {
    auto row = std::make_unique<TTimeLineEntry>(&list, true);
    row->data.label = std::u16string(1, r.label);
    row->data.words = r.words;
    row->data.hits = r.hits;
    row->data.per_1000 = r.per_1000;
    row->data.dispersion = r.dispersion;
    // Row y gets no category at all, which is what puts it last under the set key.
    if (*r.set != 0) row->SetCategoryString(r.set, kSetColumn);
    list.Add(std::move(row));
  }
  list.current_sort_column = kSetColumn;
  // Some keys share an order, such as word count and dispersion, but neighbouring cases never do.
  // A key that sorted nothing would leave the previous order and fail.
  const TimelineSortCase cases[] = {
      {TTimelineSort::tls_searchword, u"xyz"}, {TTimelineSort::tls_wordcount, u"yxz"},
      {TTimelineSort::tls_hits, u"zxy"},       {TTimelineSort::tls_hitsper1000, u"yzx"},
      {TTimelineSort::tls_dispersion, u"yxz"}, {TTimelineSort::tls_by_set, u"zxy"},
  };
  for (const TimelineSortCase& c : cases) {
    list.SetSort(c.key);
    list.SetASortAscends(0, true);
    list.DoASort(-1, 0, list.Count() - 1, false);
    EXPECT_EQ(TimelineLabels(list), c.ascending) << "key " << int(c.key);
  }
  list.SetSort(TTimelineSort::tls_hits);
  list.SetASortAscends(0, false);
  // No direction is set after this call. Had the descending direction survived, the labels would
  // read zyx.
  list.EnsureAlphabeticalAscendingSort();
  EXPECT_EQ(list.fcurrentsort, TTimelineSort::tls_searchword);
  list.DoASort(-1, 0, list.Count() - 1, false);
  EXPECT_EQ(TimelineLabels(list), u"xyz");
}

}  // namespace
}  // namespace qm::concordance
