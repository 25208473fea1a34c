// Comb sort with a shrink factor of 1.3, ending after a gap-1 pass that
// swapped nothing.
#include "numeric/combsort.h"

#include <utility>

#include "numeric/globals.h"

namespace qm::numeric {

namespace {

template <class T>
void CombSort(std::span<T> A, bool Ascending) {
  const std::size_t n = A.size();
  if (n <= 1) return;
  std::size_t gap = n;
  bool swapped;
  do {
    // From 10 elements the gaps run 7, 5, 3, 2, 1. A further division truncates to 0, which the
    // next line lifts back to 1 so that gap-1 passes can repeat.
    gap = static_cast<std::size_t>(static_cast<double>(gap) / 1.3);
    if (gap == 0) gap = 1;
    swapped = false;
    for (std::size_t i = 0; i + gap < n; ++i) {
      // The comparison is strict because swapping equal elements would set swapped on every gap-1
      // pass and the loop would not end.
      const bool outOfOrder = Ascending ? A[i] > A[i + gap] : A[i] < A[i + gap];
      if (outOfOrder) {
        std::swap(A[i], A[i + gap]);
        swapped = true;
      }
    }
    AdvanceProgress();
  } while (gap > 1 || swapped);
}

}  // namespace

void CombSortDoubles(std::span<double> A, bool Ascending) { CombSort(A, Ascending); }

void CombSortIntegers(std::span<int32_t> A, bool Ascending) { CombSort(A, Ascending); }

void SwapIntegers(int32_t& A, int32_t& B) { std::swap(A, B); }

}  // namespace qm::numeric
