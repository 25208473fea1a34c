// The library's comb sorts: of whole arrays for the order statistics (mode,
// quartiles, percentiles), where each pass advances ProgressCounter, and of
// a range of positions for the container sorts, which report each exchange.
#pragma once

#include <cstdint>
#include <span>

namespace qm::numeric {

void CombSortDoubles(std::span<double> A, bool Ascending);
void CombSortIntegers(std::span<int32_t> A, bool Ascending);
void SwapIntegers(int32_t& A, int32_t& B);

// Comb-sorts the positions Lo .. Hi of any sequence, given the key at a
// position and an exchange of two positions. The gap starts at Hi - Lo and
// shrinks by 1.3 before each pass; only strictly misordered pairs move.
template <class TKeyAt, class TExchange>
void CombSortRange(int32_t Lo, int32_t Hi, bool Ascending, TKeyAt KeyAt, TExchange Exchange) {
  int32_t gap = Hi - Lo;
  if (gap <= 0) return;
  bool exchanged;
  do {
    gap = static_cast<int32_t>(gap / 1.3);
    if (gap < 1) gap = 1;
    exchanged = false;
    for (int32_t i = Lo; i <= Hi - gap; ++i) {
      const auto a = KeyAt(i);
      const auto b = KeyAt(i + gap);
      if (Ascending ? a > b : a < b) {
        Exchange(i, i + gap);
        exchanged = true;
      }
    }
  } while (gap > 1 || exchanged);
}

}  // namespace qm::numeric
