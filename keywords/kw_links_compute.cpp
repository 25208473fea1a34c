// ComputeAllLinks: the links between key words and the link clusters, from
// the hit positions of the plot rows; see kw_links.h.
#include <algorithm>
#include <map>
#include <numeric>

#include "datamodel/progress.h"
#include "keywords/kw_links.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/toolhub/toolhub.h"

namespace qm::keywords {

namespace {

constexpr std::size_t kLinkSettingsBytes = 24;
// Above this many hits in all, progress is shown per key word.
constexpr int64_t kDetailedProgressHits = 20000;

// A plot row taking part: its row and its hits' word positions, ascending.
struct TLinkItem {
  int32_t plot_row = 0;
  std::u16string word;
  std::vector<int32_t> positions;
};

struct TLinkSpans {
  int32_t min = 0;
  int32_t max = 0;
};

// Marks both lists busy until they are filled (or the computation ends).
class TBusyLists {
public:
  TBusyLists(datamodel::TQMBaseDataClass& a, datamodel::TQMBaseDataClass& b) : fA(a), fB(b) {
    fA.SetListBusy(true);
    fB.SetListBusy(true);
  }
  ~TBusyLists() {
    Filled();
    datamodel::GlobalProgress().ThisPercent(0);
  }
  // A busy list keeps its order whatever it is asked: the lists are
  // released before their rows are sorted.
  void Filled() {
    fA.SetListBusy(false);
    fB.SetListBusy(false);
  }
  TBusyLists(const TBusyLists&) = delete;
  TBusyLists& operator=(const TBusyLists&) = delete;

private:
  datamodel::TQMBaseDataClass& fA;
  datamodel::TQMBaseDataClass& fB;
};

void CopyLinkSettings(platform::QM_keywords_settings_type32& settings) {
  platform::QM_keywords_settings_type32 shared;
  platform::GetKeywordsSettings(shared);
  std::copy_n(shared.bytes.begin() + kLinkSettingsOffset, kLinkSettingsBytes,
              settings.bytes.begin() + kLinkSettingsOffset);
}

// The co-occurrences of item i's hits with item j's, within the spans. Each
// one is passed to found with the distance q - p (j's hit after i's when
// positive).
template <typename TFound>
int32_t CountPair(const TLinkItem& i, const TLinkItem& j, TLinkSpans spans, TFound found) {
  int32_t count = 0;
  std::size_t first = 0;
  for (int32_t p : i.positions) {
    // Hits of j too far before p stay too far for every later p.
    while (first < j.positions.size() && int64_t{j.positions[first]} < int64_t{p} - spans.max) ++first;
    for (std::size_t k = first; k < j.positions.size(); ++k) {
      const int64_t d = int64_t{j.positions[k]} - p;
      if (d > spans.max) break;
      const int64_t distance = d < 0 ? -d : d;
      if (distance < spans.min) continue;
      ++count;
      found(static_cast<int32_t>(d));
    }
  }
  return count;
}

}  // namespace

bool ComputeAllLinks(TKWPlotList& plots, TKWLinkList& links, TKWClusterList& clusters,
                     platform::QM_keywords_settings_type32& settings) {
  clusters.ClearButNotGridHeadings();
  clusters.SetSort(kwcluster_freq);
  links.ClearButNotGridHeadings();
  links.links_limit_reached = false;
  clusters.SetUnicode(plots.OperatingInUnicode());
  links.SetUnicode(plots.OperatingInUnicode());
  CopyLinkSettings(settings);
  // Nothing to link (no plots) or lists in use: nothing is computed, and
  // that is no failure.
  if (!settings.PlotsComputed() || clusters.ListBusy() || links.ListBusy()) return true;

  TBusyLists busy(links, clusters);
  datamodel::TProgressClass& progress = datamodel::GlobalProgress();
  const TLinkSpans spans{settings.MinLinkSpan(), settings.MaxLinkSpan()};
  for (int32_t r = 0; r < plots.Count(); ++r) plots.Entry(r)->data.links = 0;
  plots.NumberRowsAsPartners();

  std::vector<TLinkItem> items;
  int64_t total_hits = 0;
  for (int32_t r = 0; r < plots.Count(); ++r) {
    progress.ThisPercent(datamodel::PercentOf(r, plots.Count()));
    platform::MyYieldProcess();
    const TKWPlotEntry& row = *plots.Entry(r);
    const datamodel::TGeneralPlotDataList* positions = row.plot_positions.get();
    const int32_t hits = positions != nullptr ? positions->Count() : 0;
    if (hits > settings.LinkHitsLimit()) {
      links.links_limit_reached = true;
      continue;
    }
    TLinkItem item{r, row.ThisListsMainWordAsString(), {}};
    for (int32_t p = 0; p < hits; ++p) item.positions.push_back(positions->GetPlotData(p).position);
    total_hits += hits;
    TKWLink_entry_rec link;
    link.hits = row.data.hits;
    link.w = datamodel::TStoredWord(item.word);
    links.Add(std::make_unique<TKWLinkEntry>(&links, std::move(link), true));
    items.push_back(std::move(item));
  }
  const bool detailed = total_hits > kDetailedProgressHits;
  if (detailed) progress.ProgressLongMessage(platform::ResourceText("_QMLinks"));

  const auto n = static_cast<int32_t>(items.size());
  std::map<std::u16string, int32_t> phrases;
  for (int32_t i = 0; i < n && platform::panic_mode < 2; ++i) {
    const TLinkItem& item = items[static_cast<std::size_t>(i)];
    if (detailed) {
      progress.OverallPercent(datamodel::PercentOf(i, n));
      progress.ProgressShortMessage(item.word);
      platform::MyYieldProcess();
    }
    std::vector<int32_t> counts(static_cast<std::size_t>(n), 0);
    for (int32_t j = 0; j < n && platform::panic_mode < 2; ++j) {
      if (j == i) continue;
      if (detailed && (j & 0xF) == 0xF && n - j > 50) {
        progress.ThisPercent(datamodel::PercentOf(j, n));
        platform::MyYieldProcess();
      }
      const TLinkItem& other = items[static_cast<std::size_t>(j)];
      const bool first_time_for_pair = j > i;
      counts[static_cast<std::size_t>(j)] = CountPair(item, other, spans, [&](int32_t d) {
        if (!first_time_for_pair) return;
        const int32_t distance = d < 0 ? -d : d;
        ++phrases[d > 0 ? ClusterFormattedByDistance(item.word, other.word, distance)
                        : ClusterFormattedByDistance(other.word, item.word, distance)];
        ++plots.Entry(item.plot_row)->data.links;
        ++plots.Entry(other.plot_row)->data.links;
      });
    }
    // Partners strongest first; equally strong ones in plot-row order.
    std::vector<int32_t> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
      return counts[static_cast<std::size_t>(a)] > counts[static_cast<std::size_t>(b)];
    });
    TKWLink_entry_rec& link = links.Entry(i)->data;
    for (int32_t j : order) {
      const int32_t count = counts[static_cast<std::size_t>(j)];
      if (count == 0 || count < settings.MinCoOccurrences()) break;
      link.integer_links.push_back(items[static_cast<std::size_t>(j)].plot_row);
      link.integer_strengths.push_back(count);
    }
  }

  for (int32_t r = links.Count() - 1; r >= 0; --r)
    if (static_cast<int32_t>(links.Entry(r)->data.integer_links.size()) < settings.MinLinkPartners()) links.Remove(r);
  for (const auto& [phrase, count] : phrases)
    if (count >= settings.MinClusterPhraseFrequency())
      clusters.Add(std::make_unique<TKWLinkClusterEntry>(&clusters, TKWLinkClusterRec{phrase, count}, true));
  busy.Filled();
  links.SetSort(kwlink_nLinks);
  links.SetASortAscends(0, false);
  links.DoASort(-1, 0, links.Count() - 1, false);
  clusters.SetASortAscends(0, false);
  clusters.DoASort(-1, 0, clusters.Count() - 1, false);
  settings.SetLinksComputed(true);
  return true;
}

}  // namespace qm::keywords
