// Phrase frames: patterns in which one word of a cluster is replaced by a
// gap, counted over every cluster that shares the pattern.
//
//   TGappedComb         the gapped patterns of one word sequence;
//   TNeighbourRecList   the clusters found, each with its word-list row;
//   TNeighbourPatternTree the patterns of all those clusters, with the rows
//                       that have each; a pattern of at least two clusters
//                       and frequent enough is a phrase frame.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "datamodel/list_object.h"
#include "wordlists/cluster_records.h"

namespace qm::wordlists {

struct TNeighbourPatternRec {
  std::vector<datamodel::TQMBaseListObject*> linked_WL_entries;  // rows of the clusters (not owned)
  int32_t frequency = 0;
  TTypeRecArray neighbour_pattern;
};

class TGappedComb {
public:
  // For each window length L from the pattern's length n down to 3, each
  // gap position g (1..n-1, below L) and each start s (0..n-L): the window
  // pattern[s..s+L-1] with its element g made a gap. Fewer than 3 elements
  // give none.
  void Generate(const TTypeRecArray& pattern);
  std::vector<TTypeRecArray> combis;
};

using TAddNeighbourPatternToWordlist = std::function<void(const TNeighbourPatternRec& np)>;

class TNeighbourPatternTree {
public:
  TNeighbourPatternTree(int32_t AMinFreq, TAddNeighbourPatternToWordlist AOnAddToWordList)
      : min_freq(AMinFreq), OnAddToWordlist(std::move(AOnAddToWordList)) {}

  // Counts pattern for the current item. A cluster counts once in a
  // pattern however many of its windows give that pattern.
  void Insert(const TTypeRecArray& pattern);
  // Hands every pattern of at least two clusters whose frequency reaches
  // min_freq to OnAddToWordlist, in pattern order.
  void WalkInOrder() const;

  datamodel::TQMBaseListObject* current_item_WL_Pointer = nullptr;
  int32_t current_item_frequency = 0;
  int32_t min_freq;
  TAddNeighbourPatternToWordlist OnAddToWordlist;

private:
  struct TSequenceOrder {
    bool operator()(const TTypeRecArray& a, const TTypeRecArray& b) const { return CompareTypeRecArrays(a, b) < 0; }
  };
  std::map<TTypeRecArray, TNeighbourPatternRec, TSequenceOrder> fPatterns;
};

class TNeighbourRecList {
public:
  TNeighbourRecList() { Clear(); }

  void Clear();
  // Keeps the cluster e with its word-list row.
  void AddANeighbourRec(datamodel::TQMBaseListObject* wordlistentryp, const TNeighbourRec& e);
  // The patterns of every cluster kept, counted in a new tree.
  std::unique_ptr<TNeighbourPatternTree> PhraseFrames(TAddNeighbourPatternToWordlist AOnAddToWordList) const;

  int32_t Count() const { return static_cast<int32_t>(fHolders.size()); }
  int32_t longest_inserted = 0;
  int32_t shortest_inserted = 0;
  uint32_t lowest_inserted = 0;
  uint32_t highest_inserted = 0;
  int32_t min_freq = 0;

private:
  std::vector<TNeighbourPatternRec> fHolders;
};

}  // namespace qm::wordlists
