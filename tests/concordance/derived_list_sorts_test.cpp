// Resorting cluster and timeline rows by their keys.
#include <gtest/gtest.h>

#include "concordance/derived_lists.h"

namespace qm::concordance {
namespace {

std::vector<std::u16string> ClusterTexts(TConcordanceClusterList& list) {
  std::vector<std::u16string> texts;
  for (int32_t i = 0; i < list.Count(); ++i)
    texts.push_back(dynamic_cast<const TConcordanceClusterEntry&>(*list.GetItem(i)).data.text);
  return texts;
}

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
  list.fcurrentsort = TClusterSort::cs_by_cluster;
  EXPECT_TRUE(list.SetSort(TClusterSort::cs_by_frequency));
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
  list.current_sort_column = kSetColumn;
  EXPECT_TRUE(list.SetSort(TClusterSort::cs_cluster_set));
  EXPECT_EQ(list.SortLevelsAvailable(), 1);
  list.SetASortAscends(0, true);
  list.SetASortAscends(1, true);
  list.DoASort(-1, 0, list.Count() - 1, false);
  EXPECT_EQ(ClusterTexts(list), (std::vector<std::u16string>{u"c d", u"a b", u"b c", u"a b c"}));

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
  for (datamodel::TWordFreqAndSourceNum d = list.GetNextCloudDatum(); d.weight > 0; d = list.GetNextCloudDatum()) {
    EXPECT_EQ(d.source_num, static_cast<int32_t>(cloud.size()) + 1);
    cloud.emplace_back(d.word, d.weight);
  }
  EXPECT_EQ(cloud, (std::vector<std::pair<std::u16string, int32_t>>{{u"b c", 1}, {u"a b c", 3}, {u"a b", 1}, {u"c d", 2}}));
}

TEST(DerivedListSorts, TimelineRowsByHits) {
  TTimelineList list(1, 1252, 1033);
  for (const auto& [label, hits] : {std::pair{u"x", 5}, std::pair{u"y", 9}, std::pair{u"z", 1}}) {
    auto row = std::make_unique<TTimeLineEntry>(&list, true);
    row->data.label = label;
    row->data.hits = hits;
    list.Add(std::move(row));
  }
  list.SetSort(TTimelineSort::tls_hits);
  list.SetASortAscends(0, true);
  list.DoASort(-1, 0, list.Count() - 1, false);
  std::vector<int32_t> hits;
  for (int32_t i = 0; i < list.Count(); ++i) hits.push_back(dynamic_cast<const TTimeLineEntry&>(*list.GetItem(i)).data.hits);
  EXPECT_EQ(hits, (std::vector<int32_t>{1, 5, 9}));
}

}  // namespace
}  // namespace qm::concordance
