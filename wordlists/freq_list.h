// TFreqlist: the order records a word list's frequency order is made from,
// one per row with the row's frequency (its joined forms' included), and
// a quicksort of them by any comparison of two records.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace qm::wordlists {

struct TFreqRec {
  int32_t row = 0;
  int64_t freq = 0;

  bool operator==(const TFreqRec&) const = default;
};

// Negative when a goes before b, 0 when equal, positive after.
using TFreqCompare = std::function<int(const TFreqRec& a, const TFreqRec& b)>;
// The percent of the records placed so far.
using TFreqSortPercent = std::function<void(int32_t percent)>;

// The frequency order of a word list: frequency descending, then row.
int FrequencyDescendingThenRow(const TFreqRec& a, const TFreqRec& b);

class TFreqlist {
public:
  std::vector<TFreqRec> items;

  // Quicksort on the middle record; yields to the event loop at every
  // partition and tells Percent, when given, how far it has come every
  // 1024 positions. Records Compare finds equal may change places.
  void FreqSort(const TFreqCompare& Compare, const TFreqSortPercent& Percent = {});
};

}  // namespace qm::wordlists
