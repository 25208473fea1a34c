// ComputeAllLinks: the links between key words and the link clusters, from
// the hit positions of the plot rows; see kw_links.h.
#include <algorithm>
#include <unordered_map>
#include <utility>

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

// How often one key word's hit stands at a distance from another's: the
// two items, in the order their words take in the phrase, and the distance.
struct TCoOccurrence {
  int32_t first = 0;
  int32_t second = 0;
  int32_t distance = 0;
  bool operator==(const TCoOccurrence&) const = default;
};

struct TCoOccurrenceHash {
  std::size_t operator()(const TCoOccurrence& c) const {
    const uint64_t pair = (static_cast<uint64_t>(static_cast<uint32_t>(c.first)) << 32) | static_cast<uint32_t>(c.second);
    return std::hash<uint64_t>{}(pair * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(c.distance));
  }
};

using TCoOccurrences = std::unordered_map<TCoOccurrence, int32_t, TCoOccurrenceHash>;

// A hit of an item, in the order of the text.
struct TItemHit {
  int32_t position = 0;
  int32_t item = 0;
  bool operator<(const TItemHit& other) const {
    return position != other.position ? position < other.position : item < other.item;
  }
};

// Every pair of hits of two different items within the spans, found in one
// sweep over all hits in the text's order: a hit is paired only with the
// hits after it up to the maximum span. The phrase puts the earlier hit's
// word first; two hits at the same word (a minimum span of 0) put the item
// taken later first. Each co-occurrence adds a link to both items' rows.
// False when stopped.
bool SweptCoOccurrences(const std::vector<TLinkItem>& items, TLinkSpans spans, bool detailed, TCoOccurrences& found,
                        std::vector<int32_t>& links) {
  std::vector<TItemHit> hits;
  for (std::size_t i = 0; i < items.size(); ++i)
    for (int32_t p : items[i].positions) hits.push_back({p, static_cast<int32_t>(i)});
  std::sort(hits.begin(), hits.end());
  datamodel::TProgressClass& progress = datamodel::GlobalProgress();
  constexpr std::size_t kHitsBetweenYields = 4096;
  for (std::size_t x = 0; x < hits.size(); ++x) {
    if (x % kHitsBetweenYields == 0) {
      if (detailed) progress.OverallPercent(datamodel::PercentOf(static_cast<int32_t>(x), static_cast<int32_t>(hits.size())));
      platform::MyYieldProcess();
      if (platform::panic_mode >= 2) return false;
    }
    const TItemHit& a = hits[x];
    for (std::size_t y = x + 1; y < hits.size(); ++y) {
      const TItemHit& b = hits[y];
      const int64_t d = int64_t{b.position} - a.position;
      if (d > spans.max) break;
      if (d < spans.min || a.item == b.item) continue;
      // Distances 0 and 1 make the same phrase.
      const TCoOccurrence c = d > 0 ? TCoOccurrence{a.item, b.item, static_cast<int32_t>(d)}
                                    : TCoOccurrence{std::max(a.item, b.item), std::min(a.item, b.item), 1};
      ++found[c];
      ++links[static_cast<std::size_t>(a.item)];
      ++links[static_cast<std::size_t>(b.item)];
    }
  }
  return true;
}

// Each item's partners with their co-occurrences, strongest first and
// equally strong ones in item order, as many as reach the minimum.
std::vector<std::vector<std::pair<int32_t, int32_t>>> PartnersOf(const TCoOccurrences& found, std::size_t items,
                                                                 int32_t minimum) {
  std::unordered_map<uint64_t, int32_t> pairs;
  for (const auto& [c, count] : found) {
    const auto low = static_cast<uint32_t>(std::min(c.first, c.second));
    const auto high = static_cast<uint32_t>(std::max(c.first, c.second));
    pairs[(static_cast<uint64_t>(low) << 32) | high] += count;
  }
  std::vector<std::vector<std::pair<int32_t, int32_t>>> partners(items);
  for (const auto& [pair, count] : pairs) {
    if (count < minimum) continue;
    const auto low = static_cast<int32_t>(pair >> 32);
    const auto high = static_cast<int32_t>(pair & 0xFFFFFFFFu);
    partners[static_cast<std::size_t>(low)].push_back({high, count});
    partners[static_cast<std::size_t>(high)].push_back({low, count});
  }
  for (auto& list : partners)
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
      return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
  return partners;
}

// The phrases of the co-occurrences that come at least minimum times, in
// alphabetical order. Words without spaces make each phrase of one pair of
// words at one distance, so only the pairs frequent enough are written
// out; otherwise two pairs may make the same phrase, and every one is.
std::vector<std::pair<std::u16string, int32_t>> PhrasesOf(const TCoOccurrences& found,
                                                          const std::vector<TLinkItem>& items, int32_t minimum) {
  const bool one_pair_a_phrase = std::none_of(items.begin(), items.end(), [](const TLinkItem& item) {
    return item.word.find(u' ') != std::u16string::npos;
  });
  std::vector<std::pair<std::u16string, int32_t>> phrases;
  for (const auto& [c, count] : found)
    if (!one_pair_a_phrase || count >= minimum)
      phrases.emplace_back(ClusterFormattedByDistance(items[static_cast<std::size_t>(c.first)].word,
                                                      items[static_cast<std::size_t>(c.second)].word, c.distance),
                           count);
  std::sort(phrases.begin(), phrases.end());
  std::vector<std::pair<std::u16string, int32_t>> merged;
  for (auto& phrase : phrases) {
    if (!merged.empty() && merged.back().first == phrase.first)
      merged.back().second += phrase.second;
    else
      merged.push_back(std::move(phrase));
  }
  std::erase_if(merged, [minimum](const auto& phrase) { return phrase.second < minimum; });
  return merged;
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

  TCoOccurrences found;
  std::vector<int32_t> item_links(items.size(), 0);
  SweptCoOccurrences(items, spans, detailed, found, item_links);
  for (std::size_t i = 0; i < items.size(); ++i) plots.Entry(items[i].plot_row)->data.links += item_links[i];
  const auto partners = PartnersOf(found, items.size(), std::max(settings.MinCoOccurrences(), 1));
  for (std::size_t i = 0; i < items.size(); ++i) {
    TKWLink_entry_rec& link = links.Entry(static_cast<int32_t>(i))->data;
    for (const auto& [j, count] : partners[i]) {
      link.integer_links.push_back(items[static_cast<std::size_t>(j)].plot_row);
      link.integer_strengths.push_back(count);
    }
  }
  for (int32_t r = links.Count() - 1; r >= 0; --r)
    if (static_cast<int32_t>(links.Entry(r)->data.integer_links.size()) < settings.MinLinkPartners()) links.Remove(r);
  for (const auto& [phrase, count] : PhrasesOf(found, items, settings.MinClusterPhraseFrequency()))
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
