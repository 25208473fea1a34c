// Counting clusters over the lines and relating them.
#include "concordance/conc_cluster_compute.h"

#include <algorithm>
#include <map>

#include "concordance/counted_lines.h"
#include "concordance/derived_row_of.h"
#include "concordance/word_at_position.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/toolhub/toolhub.h"

namespace qm::concordance {

namespace {

// Counts word runs around the hit over the lines of a concordance and rebuilds the holder's
// cluster list from the counts. ComputeClusters first settles its settings, then folds them into
// one TClusterShape, which fixes where a run may start, how long it may be and which boundaries
// stop it. ClusterAt joins the words of one run, and a map keyed by the run's text adds up its
// occurrences. Runs that are frequent enough are sorted, related to one another by
// FindRelatedClusters and only then moved into list entries.
struct TClusterShape {
  int32_t first_start = kHitPosition;
  int32_t last_start = kHitPosition;
  int32_t min_length = 1;
  int32_t max_length = 1;
  int32_t extra_words = 0;  // spaces inside the search word: its hit is one position
  uint8_t barrier = 0;
};

// The cluster of length words starting at p, or empty when a position has
// no word or a boundary falls inside it (one after its last word is fine).
std::u16string ClusterAt(const std::array<std::u16string, kSortPositions>& words, const TConcordEntryRec& line,
                         int32_t p, int32_t length, uint8_t barrier_level) {
  std::u16string cluster;
  for (int32_t q = p; q < p + length; ++q) {
    const std::u16string& w = words[static_cast<std::size_t>(q)];
    if (w.empty()) return {};
    const uint8_t barrier = SortInfoAtPosition(line, q).barrier;
    // The test for zero matters when barrier_level is 0: without it a position with no barrier
    // would also stop the run, whereas now a level of 0 lets any barrier stop it. With a barrier
    // of sufficient level at p + 1, length 2 is kept and length 3 is refused.
    if (q < p + length - 1 && barrier != 0 && barrier >= barrier_level) return {};
    if (!cluster.empty()) cluster += u' ';
    cluster += w;
  }
  return cluster;
}

bool ContainsAsWholeWords(const std::u16string& longer, const std::u16string& shorter) {
  // The added spaces let a match touch either end of the longer text while refusing parts of
  // words, so "art" is not found in "start again".
  return (u" " + longer + u" ").find(u" " + shorter + u" ") != std::u16string::npos;
}

bool ListsEntry(const std::u16string& related, const std::u16string& entry) {
  // The commas on both sides force a match of a complete entry: "of the (3)" is not taken as
  // present in "end of the (3)".
  return (u"," + related + u",").find(u"," + entry + u",") != std::u16string::npos;
}

void AddRelated(TClusterEntryRec& to, const TClusterEntryRec& other) {
  const std::u16string entry = other.text + u" (" + platform::IntToDecStr(other.freq) + u")";
  if (ListsEntry(to.related, entry)) return;
  if (!to.related.empty()) to.related += u',';
  to.related += entry;
}

}  // namespace

// Compares each cluster with the whole vector, so a related pair turns up twice, once in each
// order, and ListsEntry keeps the second meeting from adding duplicates. A cluster compared with
// itself has equal length and drops out. A panic stops the work between outer rounds and leaves
// the related lists partly filled.
void FindRelatedClusters(std::vector<TClusterEntryRec>& clusters) {
  for (std::size_t i = 0; i < clusters.size() && platform::panic_mode == 0; ++i) {
    for (std::size_t j = 0; j < clusters.size(); ++j) {
      platform::MyYieldProcess();
      TClusterEntryRec& a = clusters[i];
      TClusterEntryRec& b = clusters[j];
      const bool related = (a.length < b.length && ContainsAsWholeWords(b.text, a.text)) ||
                           (b.length < a.length && ContainsAsWholeWords(a.text, b.text));
      if (!related) continue;
      AddRelated(a, b);
      AddRelated(b, a);
    }
  }
}

bool ComputeClusters(T_WholeConcordHolder& holder, bool After_Options_Chosen) {
  platform::TConcSettingsRec32& s = holder.Settings();
  platform::TConcSettingsRec32 shared;
  platform::GetConcSaveRec(shared);
  if (!After_Options_Chosen) {
    s.SetMinClusterLength(shared.MinClusterLength());
    s.SetMaxClusterLength(shared.MaxClusterLength());
    s.SetKeepClusterCase(s.KeepCollocateCase());
  }
  TConcordanceClusterList& list = holder.ClusterList();
  list.ClearButNotGridHeadings();
  list.SetUnicode(holder.ConcordanceList().OperatingInUnicode());
  // The stop level comes from the shared settings even after the options were chosen, and has to
  // be in place before the shape reads it below.
  s.SetCollocatesStopAt(shared.CollocatesStopAt());

  const std::u16string sw = s.SearchWord();
  TClusterShape shape;
  shape.extra_words = static_cast<int32_t>(std::count(sw.begin(), sw.end(), u' '));
  // Bytes 1714 and 1716: how many positions left and right of the hit a
  // cluster may start in.
  shape.first_start = std::max(0, kHitPosition - (s.ClusterSizeSmallest() & 0xFF));
  // Both ends are clamped because the starts index the array of words directly. Sizes of 5 and 0
  // give starts from five positions left of the hit up to the hit itself.
  shape.last_start = std::min(kSortPositions - 1, kHitPosition + (s.ClusterSizeLargest() & 0xFF));
  shape.min_length = std::max<int32_t>(1, s.MinClusterLength());
  // The maximum is never below the minimum, so a reversed pair such as 4 and 2 counts length 4
  // only.
  shape.max_length = std::max<int32_t>(shape.min_length, s.MaxClusterLength());
  shape.barrier = s.CollocatesStopAt();

  struct TCount {
    int32_t freq = 0;
    int32_t positions = 0;
  };
  std::map<std::u16string, TCount> counts;
  ForEachCountedLine(holder, s.KeepClusterCase(), [&](const TConcordEntryRec& line, const std::u16string& text) {
    std::array<std::u16string, kSortPositions> words;
    for (int32_t p = 0; p < kSortPositions; ++p) words[static_cast<std::size_t>(p)] = WordAtPosition(text, line, p);
    for (int32_t p = shape.first_start; p <= shape.last_start; ++p) {
      if (words[static_cast<std::size_t>(p)].empty()) continue;
      for (int32_t length = shape.min_length; length <= shape.max_length && p + length <= kSortPositions; ++length) {
        std::u16string cluster = ClusterAt(words, line, p, length, shape.barrier);
        if (cluster.empty()) continue;
        TCount& c = counts[std::move(cluster)];
        ++c.freq;
        c.positions = length;
      }
    }
  });

  std::vector<TClusterEntryRec> clusters;
  holder.max_clusters_found = 0;
  for (const auto& [text, c] : counts) {
    // Taken before the frequency test, so the maximum also reflects clusters that are too rare to
    // be listed.
    holder.max_clusters_found = std::max(holder.max_clusters_found, c.freq);
    if (c.freq < s.MinClusterFrequency()) continue;
    clusters.push_back({c.freq, c.positions + shape.extra_words, text, {}});
  }
  // The map hands clusters over in text order, and the stable sort keeps that order among equal
  // frequencies.
  std::stable_sort(clusters.begin(), clusters.end(),
                   [](const TClusterEntryRec& a, const TClusterEntryRec& b) { return a.freq > b.freq; });
  // With a single length no cluster can contain another by the length test, so the quadratic
  // comparison is skipped.
  if (shape.min_length != shape.max_length) FindRelatedClusters(clusters);
  for (TClusterEntryRec& d : clusters) {
    auto entry = std::make_unique<TConcordanceClusterEntry>(&list, list.OperatingInUnicode());
    entry->data = std::move(d);
    list.Add(std::move(entry));
  }
  list.SetModified(true);
  holder.work_done.Clusters_computed = true;
  return list.Count() > 0;
}

float ClusterValue(const TConcordanceClusterList& list, int32_t column, int32_t row) {
  const auto* entry = DerivedRowOf<TConcordanceClusterEntry>(list, row);
  // The row number is given before the entry is checked, so it is available even for a row without
  // one; the other columns then fall back to 1.
  if (column == 0) return static_cast<float>(row + 1);
  if (entry == nullptr) return 1;
  if (column == 2) return static_cast<float>(entry->data.freq);
  if (column == 4) return static_cast<float>(entry->data.length);
  return 1;
}

void SetClusterLengths(TConcordanceClusterList& list) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    auto* entry = dynamic_cast<TConcordanceClusterEntry*>(list.GetItem(i));
    if (entry == nullptr) continue;
    const std::u16string& text = entry->data.text;
    const std::size_t first = text.find_first_not_of(u' ');
    const std::size_t last = text.find_last_not_of(u' ');
    // Only spaces between the first and last other character count: " in the end " has two of them
    // and gets length 3. Blank text gets 1.
    entry->data.length =
        first == std::u16string::npos
            ? 1
            : 1 + static_cast<int32_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(first),
                                                  text.begin() + static_cast<std::ptrdiff_t>(last) + 1, u' '));
  }
}

}  // namespace qm::concordance
