// Counting word sequences and listing the frequent ones.
#include "wordlists/cluster_neighbour_tree.h"

#include <algorithm>

namespace qm::wordlists {

// Counts word sequences in an ordered map keyed by the sequence itself, then copies the frequent
// records into a list. WalkInOrder reports what Add has gathered so far, so it belongs after the
// last occurrence.
void TNeighbourTree::Add(TNeighbourRec rec) {
  auto found = fRecords.find(rec.neighbours);
  if (found == fRecords.end()) {
    // The key is copied first, because the same call moves rec away.
    TTypeRecArray key = rec.neighbours;
    fRecords.emplace(std::move(key), std::move(rec));
    return;
  }
  TNeighbourRec& stored = found->second;
  if (stored.file_number != rec.file_number) {
    ++stored.neighbour_n_files;
    stored.file_number = rec.file_number;
  }
  ++stored.freq;
}

void TNeighbourTree::WalkInOrder() {
  identical_neighbour_Rec_lists.clear();
  for (const auto& [sequence, rec] : fRecords) {
    most_frequent_cluster = std::max(most_frequent_cluster, rec.freq);
    if (rec.freq >= fmin_show_freq) identical_neighbour_Rec_lists.push_back(rec);
  }
}

}  // namespace qm::wordlists
