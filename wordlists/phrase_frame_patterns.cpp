// Gapped patterns of clusters and their counting into phrase frames.
#include "wordlists/phrase_frame_patterns.h"

#include <algorithm>
#include <climits>

#include "platform/rt/globals.h"
#include "wordlists/index_records.h"

namespace qm::wordlists {

// The first element is never the gap, but the last one may be. Four words a b c d give seven
// patterns: three of length 4 (gap at 1, 2 or 3) and four of length 3 (gap at 1 or 2, each from
// start 0 and 1). Repeats are not removed here; Insert copes with them.
void TGappedComb::Generate(const TTypeRecArray& pattern) {
  combis.clear();
  const std::size_t n = pattern.size();
  for (std::size_t L = n; L >= 3; --L)
    for (std::size_t g = 1; g < n && g < L; ++g)
      for (std::size_t s = 0; s + L <= n; ++s) {
        TTypeRecArray combination(pattern.begin() + static_cast<std::ptrdiff_t>(s),
                                  pattern.begin() + static_cast<std::ptrdiff_t>(s + L));
        combination[g] = kGapTypeNumber;
        combis.push_back(std::move(combination));
      }
}

// Counts for whatever row and frequency the current_item fields hold, so both must be set before
// the call.
void TNeighbourPatternTree::Insert(const TTypeRecArray& pattern) {
  auto [at, added] = fPatterns.try_emplace(pattern);
  TNeighbourPatternRec& rec = at->second;
  if (added) rec.neighbour_pattern = pattern;
  auto& entries = rec.linked_WL_entries;
  // A row already linked leaves before the frequency is added. The cluster a b a b a gives a-gap-a
  // from start 0 and from start 2; with frequency 5 it adds 5, not 10.
  if (std::find(entries.begin(), entries.end(), current_item_WL_Pointer) != entries.end()) return;
  entries.push_back(current_item_WL_Pointer);
  rec.frequency += current_item_frequency;
}

// With min_freq 5, two clusters of 3 and 2 pass, while a single cluster of 10 does not. Without a
// handler the walk does nothing.
void TNeighbourPatternTree::WalkInOrder() const {
  for (const auto& [pattern, rec] : fPatterns)
    if (rec.linked_WL_entries.size() >= 2 && rec.frequency >= min_freq && OnAddToWordlist) OnAddToWordlist(rec);
}

void TNeighbourRecList::Clear() {
  // The lowest and shortest start at the top of their range and the highest and longest at 0, so
  // the first record added replaces them. min_freq is a setting and is left alone.
  lowest_inserted = UINT32_MAX;
  highest_inserted = 0;
  longest_inserted = 0;
  shortest_inserted = INT32_MAX;
  fHolders.clear();
}

void TNeighbourRecList::AddANeighbourRec(datamodel::TQMBaseListObject* wordlistentryp, const TNeighbourRec& e) {
  TNeighbourPatternRec rec;
  rec.linked_WL_entries.push_back(wordlistentryp);
  rec.frequency = e.freq;
  rec.neighbour_pattern = e.neighbours;
  const auto length = static_cast<int32_t>(e.neighbours.size());
  longest_inserted = std::max(longest_inserted, length);
  shortest_inserted = std::min(shortest_inserted, length);
  // Only the first element counts for the lowest and highest; an empty sequence has none, though
  // it still counts in the lengths.
  if (!e.neighbours.empty()) {
    lowest_inserted = std::min(lowest_inserted, e.neighbours.front());
    highest_inserted = std::max(highest_inserted, e.neighbours.front());
  }
  fHolders.push_back(std::move(rec));
}

std::unique_ptr<TNeighbourPatternTree> TNeighbourRecList::PhraseFrames(
    TAddNeighbourPatternToWordlist AOnAddToWordList) const {
  // The tree is balanced, so it needs no seed patterns to stay shallow.
  auto tree = std::make_unique<TNeighbourPatternTree>(min_freq, std::move(AOnAddToWordList));
  TGappedComb gapped;
  for (const TNeighbourPatternRec& holder : fHolders) {
    // Set before the inserts below, which read both fields to credit the pattern to this cluster.
    tree->current_item_frequency = holder.frequency;
    tree->current_item_WL_Pointer = holder.linked_WL_entries.empty() ? nullptr : holder.linked_WL_entries.front();
    gapped.Generate(holder.neighbour_pattern);
    for (const TTypeRecArray& combination : gapped.combis) {
      platform::MyYieldProcess();
      tree->Insert(combination);
    }
  }
  return tree;
}

}  // namespace qm::wordlists
