// The order records of a word list's frequency order and their quicksort.
#include "wordlists/freq_list.h"

#include <utility>

#include "platform/rt/globals.h"

namespace qm::wordlists {

namespace {

constexpr std::ptrdiff_t kPercentStep = 1024;

}  // namespace

int FrequencyDescendingThenRow(const TFreqRec& a, const TFreqRec& b) {
  if (a.freq != b.freq) return a.freq > b.freq ? -1 : 1;
  return a.row < b.row ? -1 : (a.row > b.row ? 1 : 0);
}

void TFreqlist::FreqSort(const TFreqCompare& Compare, const TFreqSortPercent& Percent) {
  const auto count = static_cast<std::ptrdiff_t>(items.size());
  // The smaller part is sorted by a call, the larger by the loop, so the
  // calls go no deeper than the logarithm of the count.
  const auto sort = [&](auto& self, std::ptrdiff_t lo, std::ptrdiff_t hi) -> void {
    while (lo < hi) {
      platform::MyYieldProcess();
      const TFreqRec pivot = items[static_cast<std::size_t>(lo + (hi - lo) / 2)];
      std::ptrdiff_t i = lo;
      std::ptrdiff_t j = hi;
      do {
        while (Compare(items[static_cast<std::size_t>(i)], pivot) < 0) ++i;
        while (Compare(pivot, items[static_cast<std::size_t>(j)]) < 0) --j;
        if (i <= j) std::swap(items[static_cast<std::size_t>(i++)], items[static_cast<std::size_t>(j--)]);
      } while (i <= j);
      if (Percent && i % kPercentStep == 0) Percent(static_cast<int32_t>(i * 100 / count));
      if (j - lo < hi - i) {
        self(self, lo, j);
        lo = i;
      } else {
        self(self, i, hi);
        hi = j;
      }
    }
  };
  if (count > 1) sort(sort, 0, count - 1);
}

}  // namespace qm::wordlists
