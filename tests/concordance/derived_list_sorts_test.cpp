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

TEST(DerivedListSorts, ClustersByFrequencyThenText) {
  TConcordanceClusterList list(1, 1252, 1033);
  for (const TClusterEntryRec& d : {TClusterEntryRec{1, 2, u"b c", {}}, TClusterEntryRec{3, 3, u"a b c", {}},
                                    TClusterEntryRec{1, 2, u"a b", {}}, TClusterEntryRec{2, 2, u"c d", {}}}) {
    auto row = std::make_unique<TConcordanceClusterEntry>(&list, false);
    row->data = d;
    list.Add(std::move(row));
  }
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
  EXPECT_FALSE(list.SetSort(TClusterSort::cs_customsort));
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
