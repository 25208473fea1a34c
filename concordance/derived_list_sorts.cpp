// Sort keys of the collocate, cluster and timeline lists: each level compares a row
// with the base row the sort set for that level.
#include <algorithm>
#include <cmath>
#include <functional>

#include "concordance/derived_lists.h"
#include "platform/text/collation.h"

namespace qm::concordance {

namespace {

template <typename T>
int32_t Sign(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Level `level` compares by key(row data) against key(base).
template <typename Entry, typename Bases, typename Key>
datamodel::TQMBaseListSortCompare CompareBy(const Bases& bases, datamodel::TSortLevel level, Key key) {
  return [&bases, level, key](datamodel::TQMBaseListObject* item) -> int32_t {
    const auto* row = dynamic_cast<const Entry*>(item);
    return row == nullptr ? 0 : key(row->data, bases[level]);
  };
}

}  // namespace

bool TConcordanceClusterList::SetSort(TClusterSort to_) {
  if (to_ == TClusterSort::cs_cluster_set || to_ == TClusterSort::cs_customsort) return false;
  const bool changed = to_ != fcurrentsort;
  fcurrentsort = to_;
  const uint32_t lcid = LCID();
  const auto by_text = [lcid](const TClusterEntryRec& a, const TClusterEntryRec& b) {
    return static_cast<int32_t>(platform::CompareStringW(lcid, platform::my_default_sort, a.text, b.text));
  };
  auto& levels = SortSettings.mainsorts;
  SortSettings.main_sort_is_alphabetical = to_ == TClusterSort::cs_by_cluster;
  SortSettings.SortLevelsAvailable = 0;
  switch (to_) {
    case TClusterSort::cs_by_cluster:
      levels[0] = CompareBy<TConcordanceClusterEntry>(fSortBases, 0, by_text);
      return changed;
    case TClusterSort::cs_by_related_lines:
      levels[0] = CompareBy<TConcordanceClusterEntry>(
          fSortBases, 0, [](const TClusterEntryRec& a, const TClusterEntryRec& b) { return Sign(a.related, b.related); });
      return changed;
    case TClusterSort::cs_by_frequency:
      levels[0] = CompareBy<TConcordanceClusterEntry>(
          fSortBases, 0, [](const TClusterEntryRec& a, const TClusterEntryRec& b) { return Sign(a.freq, b.freq); });
      break;
    default:
      levels[0] = CompareBy<TConcordanceClusterEntry>(
          fSortBases, 0, [](const TClusterEntryRec& a, const TClusterEntryRec& b) { return Sign(a.length, b.length); });
      break;
  }
  levels[1] = CompareBy<TConcordanceClusterEntry>(fSortBases, 1, by_text);
  SortSettings.SortLevelsAvailable = 1;
  if (changed) SortSettings.ascending_orders[0] = false;
  return changed;
}

void TConcordanceClusterList::SetBase(datamodel::TQMBaseListObject* p, datamodel::TSortLevel SortStage) {
  const auto* row = dynamic_cast<const TConcordanceClusterEntry*>(p);
  if (row != nullptr && SortStage < datamodel::kSortLevels) fSortBases[SortStage] = row->data;
}

void TTimelineList::SetSort(TTimelineSort to_) {
  if (to_ == TTimelineSort::tls_by_set) return;
  fcurrentsort = to_;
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
    default:
      levels[0] = CompareBy<TTimeLineEntry>(fSortBases, 0, [](const TTimeLineDataRec& a, const TTimeLineDataRec& b) {
        return Sign(a.dispersion, b.dispersion);
      });
      levels[1] = CompareBy<TTimeLineEntry>(fSortBases, 1, by_label);
      SortSettings.SortLevelsAvailable = 1;
      break;
  }
}

void TTimelineList::SetBase(datamodel::TQMBaseListObject* p, datamodel::TSortLevel SortStage) {
  const auto* row = dynamic_cast<const TTimeLineEntry*>(p);
  if (row != nullptr && SortStage < datamodel::kSortLevels) fSortBases[SortStage] = row->data;
}


bool TCollocateList::SetSortKey(datamodel::TSortLevel level, TCollocateSort key) {
  using K = TCollocateSort;
  if (level >= datamodel::kSortLevels || key == K::col_word_sensitive || key == K::col_category ||
      key == K::col_customsort || key == K::col_reverse_alphabetical)
    return false;
  if (level == 0) {
    SortSettings.mainsorts = {};
    SortSettings.main_sort_is_alphabetical = key == K::col_word;
    SortSettings.SortLevelsAvailable = 0;
  }
  const uint32_t lcid = LCID();
  const int32_t freqnum = CurrentCollocFreqnum;
  const auto lemma = [this](const TCollocateEntryRec32& d, int32_t own, int32_t lemma_value) {
    return ShowsLemmaValues(d) ? lemma_value : own;
  };
  const auto freq_at = [this, freqnum](const TCollocateEntryRec32& d) {
    const std::vector<int32_t>& freqs = ShowsLemmaValues(d) ? d.lemma_freqs : d.freqs;
    return freqnum >= 0 && freqnum < static_cast<int32_t>(freqs.size()) ? freqs[static_cast<std::size_t>(freqnum)] : 0;
  };
  std::function<int32_t(const TCollocateEntryRec32&, const TCollocateEntryRec32&)> compare;
  switch (key) {
    case K::col_word:
      compare = [lcid](const TCollocateEntryRec32& a, const TCollocateEntryRec32& b) {
        return static_cast<int32_t>(platform::CompareStringW(lcid, platform::my_default_sort, a.collocate, b.collocate));
      };
      break;
    case K::col_search_word: compare = [](const auto& a, const auto& b) { return Sign(a.search_word, b.search_word); }; break;
    case K::col_association: compare = [](const auto& a, const auto& b) { return Sign(a.score, b.score); }; break;
    case K::col_texts:
      compare = [lemma](const auto& a, const auto& b) {
        return Sign(lemma(a, a.texts, a.lemma_texts), lemma(b, b.texts, b.lemma_texts));
      };
      break;
    case K::col_total:
      compare = [lemma](const auto& a, const auto& b) {
        return Sign(lemma(a, a.total, a.lemma_total), lemma(b, b.total, b.lemma_total));
      };
      break;
    case K::col_total_left:
      compare = [lemma](const auto& a, const auto& b) {
        return Sign(lemma(a, a.left_total, a.lemma_left), lemma(b, b.left_total, b.lemma_left));
      };
      break;
    case K::col_total_right:
      compare = [lemma](const auto& a, const auto& b) {
        return Sign(lemma(a, a.right_total, a.lemma_right), lemma(b, b.right_total, b.lemma_right));
      };
      break;
    case K::col_freq: compare = [freq_at](const auto& a, const auto& b) { return Sign(freq_at(a), freq_at(b)); }; break;
    default:
      compare = [](const auto& a, const auto& b) { return Sign(a.collocate.size(), b.collocate.size()); };
      break;
  }
  SortSettings.mainsorts[level] = CompareBy<TCollocateEntry>(fSortBases, level, compare);
  SortSettings.SortLevelsAvailable = std::max(SortSettings.SortLevelsAvailable, level);
  return true;
}

void TCollocateList::SetBase(datamodel::TQMBaseListObject* p, datamodel::TSortLevel SortStage) {
  const auto* row = dynamic_cast<const TCollocateEntry*>(p);
  if (row != nullptr && SortStage < datamodel::kSortLevels) fSortBases[SortStage] = row->data;
}

}  // namespace qm::concordance
