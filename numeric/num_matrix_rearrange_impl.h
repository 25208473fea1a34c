// Sorting, mirroring and exchanging rows and columns of the matrices (dense
// storage). Included only by num_matrix.cpp, which instantiates them.
#pragma once

#include <algorithm>

#include "numeric/combsort.h"
#include "numeric/num_matrix.h"

namespace qm::numeric {

// Reorders whole rows or columns in place by swapping cells pairwise, so no second matrix is
// needed. The two sorts hand CombSortRange a way to read a key and a way to exchange two lines,
// and the mirror and exchange methods run plain swap loops. Sparse storage is left untouched.
// Changed() is called once after the swaps, and an early return skips it.
template <class TElem>
void TNumMatrix<TElem>::SortRows(int32_t SortColIx, bool Ascending, int32_t LowCol, int32_t LowRow,
                                 int32_t HighCol, int32_t HighRow) {
  if (!IsDenseStorage() || FNCol == 0 || FNRow == 0 || SortColIx < 1 || SortColIx > FNCol) return;
  NormalizeColumnRange(LowCol, HighCol);
  NormalizeRowRange(LowRow, HighRow);
  // The range must be normalised first, since the caller's bounds may change there. A single row
  // needs no sorting and leaves without Changed().
  if (HighRow - LowRow <= 0) return;
  // A key column outside the moved block travels with the rows.
  const bool keyOutside = SortColIx < LowCol || SortColIx > HighCol;
  CombSortRange(
      LowRow, HighRow, Ascending, [&](int32_t r) { return At(SortColIx, r); },
      [&](int32_t r1, int32_t r2) {
        for (int32_t c = LowCol; c <= HighCol; ++c) std::swap(At(c, r1), At(c, r2));
        // This swap must stay conditional: with the key column inside the range, the loop has
        // already exchanged it, and a second swap would put the old keys back and mislead the
        // sort.
        if (keyOutside) std::swap(At(SortColIx, r1), At(SortColIx, r2));
        NotifySortExchange(2, r1, r2, LowCol, HighCol);
      });
  Changed();
}

template <class TElem>
void TNumMatrix<TElem>::SortCols(int32_t SortRowIx, bool Ascending, int32_t LowCol, int32_t LowRow,
                                 int32_t HighCol, int32_t HighRow) {
  if (!IsDenseStorage() || FNCol == 0 || FNRow == 0 || SortRowIx < 1 || SortRowIx > FNRow) return;
  NormalizeColumnRange(LowCol, HighCol);
  NormalizeRowRange(LowRow, HighRow);
  if (HighCol - LowCol <= 0) return;
  // The key row may lie outside the moved rows; its cells must then follow their columns, or later
  // key reads would no longer match the data.
  const bool keyOutside = SortRowIx < LowRow || SortRowIx > HighRow;
  CombSortRange(
      LowCol, HighCol, Ascending, [&](int32_t c) { return At(c, SortRowIx); },
      [&](int32_t c1, int32_t c2) {
        for (int32_t r = LowRow; r <= HighRow; ++r) std::swap(At(c1, r), At(c2, r));
        if (keyOutside) std::swap(At(c1, SortRowIx), At(c2, SortRowIx));
        NotifySortExchange(1, c1, c2, LowRow, HighRow);
      });
  Changed();
}

template <class TElem>
void TNumMatrix<TElem>::MirrorColumns() {
  if (!IsDenseStorage()) return;
  // Stopping at half the width keeps pairs from being swapped back. With 5 columns, 1 trades with
  // 5 and 2 with 4, while 3 stays.
  for (int32_t c = 1; c <= FNCol / 2; ++c)
    for (int32_t r = 1; r <= FNRow; ++r) std::swap(At(c, r), At(FNCol + 1 - c, r));
  Changed();
}

template <class TElem>
void TNumMatrix<TElem>::MirrorRows() {
  if (!IsDenseStorage()) return;
  for (int32_t c = 1; c <= FNCol; ++c)
    for (int32_t r = 1; r <= FNRow / 2; ++r) std::swap(At(c, r), At(c, FNRow + 1 - r));
  Changed();
}

template <class TElem>
void TNumMatrix<TElem>::ExchangeColumns(int32_t c1, int32_t c2) {
  // Both indices are checked before anything moves, so a bad one leaves the matrix as it was.
  if (!IsDenseStorage() || !Contains(c1, 1) || !Contains(c2, 1)) return;
  for (int32_t r = 1; r <= FNRow; ++r) std::swap(At(c1, r), At(c2, r));
  Changed();
}

template <class TElem>
void TNumMatrix<TElem>::ExchangeRows(int32_t r1, int32_t r2) {
  if (!IsDenseStorage() || !Contains(1, r1) || !Contains(1, r2)) return;
  for (int32_t c = 1; c <= FNCol; ++c) std::swap(At(c, r1), At(c, r2));
  Changed();
}

}  // namespace qm::numeric
