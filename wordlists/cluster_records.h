// Word sequences of an index and the cluster record handed on for each
// sequence that recurs.
#pragma once

#include <cstdint>
#include <vector>

namespace qm::wordlists {

// Type numbers of an index in text order; kGapTypeNumber marks a gap.
using TTypeRecArray = std::vector<uint32_t>;

// Shorter sequences first, then element by element as unsigned numbers.
int CompareTypeRecArrays(const TTypeRecArray& a, const TTypeRecArray& b);

struct TNeighbourRec {
  int32_t neighbour_n_files = 0;
  int32_t file_number = 0;  // text of the latest occurrence
  int32_t freq = 0;
  TTypeRecArray neighbours;
};

}  // namespace qm::wordlists
