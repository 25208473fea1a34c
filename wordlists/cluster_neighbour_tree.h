// TNeighbourTree: counts the word sequences (clusters) met while a word's
// occurrences are walked. Each occurrence inserts one record; a sequence
// already present counts it, and its texts are counted as changes of text
// number between consecutive occurrences.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "wordlists/cluster_records.h"

namespace qm::wordlists {

class TNeighbourTree {
public:
  TNeighbourTree(int32_t min_freq, int32_t aCluster_size_min, int32_t aCluster_size_max)
      : fmin_show_freq(min_freq), fcluster_size_min(aCluster_size_min), fcluster_size_max(aCluster_size_max) {}

  void Add(TNeighbourRec rec);
  // Lists every sequence at least fmin_show_freq times frequent, in
  // sequence order, into identical_neighbour_Rec_lists, and raises
  // most_frequent_cluster to the highest frequency met.
  void WalkInOrder();

  int32_t Count() const { return static_cast<int32_t>(fRecords.size()); }
  std::vector<TNeighbourRec> identical_neighbour_Rec_lists;
  int32_t most_frequent_cluster = 0;
  int32_t fmin_show_freq;
  int32_t fcluster_size_min;
  int32_t fcluster_size_max;

private:
  struct TSequenceOrder {
    bool operator()(const TTypeRecArray& a, const TTypeRecArray& b) const { return CompareTypeRecArrays(a, b) < 0; }
  };
  std::map<TTypeRecArray, TNeighbourRec, TSequenceOrder> fRecords;
};

}  // namespace qm::wordlists
