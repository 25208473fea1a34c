// Sort keys of the cluster and timeline lists: each level compares a row
// with the base row the sort set for that level.
#include <algorithm>
#include <cmath>
#include <functional>

#include "concordance/derived_lists.h"
#include "platform/text/collation.h"
#include "platform/text/custom_sort.h"

namespace qm::concordance {

namespace {

// Defines how rows of the cluster and timeline lists are ordered. SetSort installs a comparer per
// level, SetBase copies the base row's data into fSortBases for a level, and the comparers then
// measure other rows against that copy. Category and custom sorts compare prepared strings
// instead, which SetBase derives for the main level only. The sort must thus be chosen before its
// base is set.
template <typename T>
int32_t Sign(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Level `level` compares by key(row data) against key(base).
template <typename Entry, typename Bases, typename Key>
datamodel::TQMBaseListSortCompare CompareBy(const Bases& bases, datamodel::TSortLevel level, Key key) {
  // The bases are held by reference so that the comparer sees what SetBase stores later; they must
  // outlive it. The key function is copied into the comparer.
  return [&bases, level, key](datamodel::TQMBaseListObject* item) -> int32_t {
    const auto* row = dynamic_cast<const Entry*>(item);
    // An item of another type compares as equal instead of stopping the sort.
    return row == nullptr ? 0 : key(row->data, bases[level]);
  };
}

}  // namespace

// Returns whether the sort differs from the one before. Sorts by cluster, by related lines and by
// custom order return from within the switch with one level and leave the direction alone; the
// others go on to the shared code at the end.
bool TConcordanceClusterList::SetSort(TClusterSort to_) {
  const bool changed = to_ != fcurrentsort;
  fcurrentsort = to_;
  const uint32_t lcid = LCID();
  const auto by_text = [lcid](const TClusterEntryRec& a, const TClusterEntryRec& b) {
    return static_cast<int32_t>(platform::CompareStringW(lcid, platform::my_default_sort, a.text, b.text));
  };
  auto& levels = SortSettings.mainsorts;
  SortSettings.main_sort_is_alphabetical = to_ == TClusterSort::cs_by_cluster || to_ == TClusterSort::cs_customsort;
  // Holds the index of the last level in use, so 0 means one level. A comparer left on level 1 by
  // an earlier sort is thereby kept out.
  SortSettings.SortLevelsAvailable = 0;
  switch (to_) {
    case TClusterSort::cs_by_cluster:
      levels[0] = CompareBy<TConcordanceClusterEntry>(fSortBases, 0, by_text);
      return changed;
    case TClusterSort::cs_by_related_lines:
      levels[0] = CompareBy<TConcordanceClusterEntry>(
          fSortBases, 0, [](const TClusterEntryRec& a, const TClusterEntryRec& b) { return Sign(a.related, b.related); });
      return changed;
    case TClusterSort::cs_customsort:
      levels[0] = [this](datamodel::TQMBaseListObject* item) -> int32_t {
        const auto* row = dynamic_cast<const TConcordanceClusterEntry*>(item);
        if (row == nullptr) return 0;
        // The key is normalised afresh at each comparison, whereas the base's key is prepared once
        // in SetBase.
        const std::u16string own = CustomSortKey(row->data.text);
        // Without a custom compare function the normalised keys are compared by plain string
        // order.
        return CustomCompareFunct ? CustomCompareFunct(own, fCustomSortBase) : Sign(own, fCustomSortBase);
      };
      return changed;
    case TClusterSort::cs_cluster_set:
      // SetBase leaves the base row's category key as the base string.
      levels[0] = [this](datamodel::TQMBaseListObject* item) { return CategoryComparison(item); };
      break;
    case TClusterSort::cs_by_frequency:
      levels[0] = CompareBy<TConcordanceClusterEntry>(
          fSortBases, 0, [](const TClusterEntryRec& a, const TClusterEntryRec& b) { return Sign(a.freq, b.freq); });
      break;
    case TClusterSort::cs_by_cluster_length:
      levels[0] = CompareBy<TConcordanceClusterEntry>(
          fSortBases, 0, [](const TClusterEntryRec& a, const TClusterEntryRec& b) { return Sign(a.length, b.length); });
      break;
  }
  // Breaks ties by text: two clusters that both have a frequency of 12 come in the order of their
  // wording.
  levels[1] = CompareBy<TConcordanceClusterEntry>(fSortBases, 1, by_text);
  SortSettings.SortLevelsAvailable = 1;
  // These sorts begin in descending order, but only on a change; choosing the same sort again
  // keeps a direction that has been reversed since.
  if (changed) SortSettings.ascending_orders[0] = false;
  return changed;
}

void TConcordanceClusterList::SetBase(datamodel::TQMBaseListObject* p, datamodel::TSortLevel SortStage) {
  const auto* row = dynamic_cast<const TConcordanceClusterEntry*>(p);
  if (row == nullptr || SortStage >= datamodel::kSortLevels) return;
  fSortBases[SortStage] = row->data;
  // What follows serves the main level alone. A base set for level 1 must not replace the strings
  // that level 0 compares with.
  if (SortStage != 0) return;
  if (fcurrentsort == TClusterSort::cs_cluster_set) base_compare_widestring = CategoryKeyOf(compare_ID_base);
  if (fcurrentsort == TClusterSort::cs_customsort) fCustomSortBase = CustomSortKey(row->data.text);
}

// Used for the base and for the rows compared with it, so both are normalised with the same
// strings and language.
std::u16string TConcordanceClusterList::CustomSortKey(const std::u16string& text) const {
  return platform::NormalisedLineForCustomSort(text, CustomSortStringList, LCID());
}

// With custom sort strings present, a sort by cluster is switched to the custom sort just before
// it runs. The current sort then stays cs_customsort until SetSort is called again.
void TConcordanceClusterList::BeforeSort() {
  TQMBaseList::BeforeSort();
  if (!CustomSortStringList.empty() && fcurrentsort == TClusterSort::cs_by_cluster) SetSort(TClusterSort::cs_customsort);
}

// Unlike the cluster list's SetSort it neither reports a change nor touches the direction. Apart
// from dispersion, the sorts here have a single level, so rows with equal values compare as equal.
void TTimelineList::SetSort(TTimelineSort to_) {
  fcurrentsort = to_;
  // Labels are compared with plain <, not with the language's collation that the cluster texts
  // get.
  const auto by_label = [](const TTimeLineDataRec& a, const TTimeLineDataRec& b) { return Sign(a.label, b.label); };
  auto& levels = SortSettings.mainsorts;
  SortSettings.main_sort_is_alphabetical = to_ == TTimelineSort::tls_searchword;
  SortSettings.SortLevelsAvailable = 0;
  switch (to_) {
    case TTimelineSort::tls_searchword: levels[0] = CompareBy<TTimeLineEntry>(fSortBases, 0, by_label); break;
    case TTimelineSort::tls_wordcount:
      levels[0] = CompareBy<TTimeLineEntry>(
          fSortBases, 0, [](const TTimeLineDataRec& a, const TTimeLineDataRec& b) { return Sign(a.words, b.words); });
      break;
    case TTimelineSort::tls_hits:
      levels[0] = CompareBy<TTimeLineEntry>(
          fSortBases, 0, [](const TTimeLineDataRec& a, const TTimeLineDataRec& b) { return Sign(a.hits, b.hits); });
      break;
    case TTimelineSort::tls_hitsper1000:
      levels[0] = CompareBy<TTimeLineEntry>(fSortBases, 0, [](const TTimeLineDataRec& a, const TTimeLineDataRec& b) {
        return Sign(a.per_1000, b.per_1000);
      });
      break;
    case TTimelineSort::tls_by_set:
      // SetBase leaves the base row's category key as the base string.
      levels[0] = [this](datamodel::TQMBaseListObject* item) { return CategoryComparison(item); };
      break;
    case TTimelineSort::tls_dispersion:
      levels[0] = CompareBy<TTimeLineEntry>(fSortBases, 0, [](const TTimeLineDataRec& a, const TTimeLineDataRec& b) {
        return Sign(a.dispersion, b.dispersion);
      });
      // Rows of equal dispersion are put in label order.
      levels[1] = CompareBy<TTimeLineEntry>(fSortBases, 1, by_label);
      SortSettings.SortLevelsAvailable = 1;
      break;
  }
}

void TTimelineList::SetBase(datamodel::TQMBaseListObject* p, datamodel::TSortLevel SortStage) {
  const auto* row = dynamic_cast<const TTimeLineEntry*>(p);
  if (row == nullptr || SortStage >= datamodel::kSortLevels) return;
  fSortBases[SortStage] = row->data;
  // The category key is needed only when sorting by set; compare_ID_base is read here, not set, so
  // it has to refer to the base row already.
  if (SortStage == 0 && fcurrentsort == TTimelineSort::tls_by_set)
    base_compare_widestring = CategoryKeyOf(compare_ID_base);
}

// Chooses the label sort and then flips the main direction until it reads as ascending, so the
// outcome does not depend on the direction left by an earlier sort.
void TTimelineList::EnsureAlphabeticalAscendingSort() {
  SetSort(TTimelineSort::tls_searchword);
  SortSettings.main_sort_is_alphabetical = true;
  while (!GetASortAscends(0)) ToggleMainSortAscends();
}

}  // namespace qm::concordance
