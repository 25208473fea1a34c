// Index ranges of the matrices: a requested range normalised against a
// count, and block copies between matrices of any element type and storage
// form (the CopyFrom family).
#pragma once

#include <algorithm>
#include <cstdint>

namespace qm::numeric {

// (0, 0) is the whole dimension; otherwise both bounds are clamped into
// 1 .. count and put in order.
inline void NormalizeIndexRange(int32_t count, int32_t& Lo, int32_t& Hi) {
  if (Lo == 0 && Hi == 0) {
    Lo = 1;
    Hi = count;
    return;
  }
  Lo = std::max(1, std::min(Lo, count));
  Hi = std::max(1, std::min(Hi, count));
  if (Hi < Lo) std::swap(Lo, Hi);
}

// A source range: each bound clamped into 1 .. count (0 or less becomes 1),
// then put in order.
inline void ClampSourceRange(int32_t count, int32_t& Lo, int32_t& Hi) {
  Lo = std::max(1, std::min(Lo, count));
  Hi = std::max(1, std::min(Hi, count));
  if (Hi < Lo) std::swap(Lo, Hi);
}

// Copies the block colLo..colHi x rowLo..rowHi of source (bounds clamped
// into the source) to destCol, destRow of dest, element by element through
// GetElem and SetElem; targets outside dest are dropped by its SetElem.
// Ends with one Changed on dest.
template <class TSource, class TDest>
void CopyMatrixBlock(const TSource& source, TDest& dest, int32_t colLo, int32_t rowLo, int32_t colHi,
                     int32_t rowHi, int32_t destCol, int32_t destRow) {
  ClampSourceRange(source.NrOfColumns(), colLo, colHi);
  ClampSourceRange(source.NrOfRows(), rowLo, rowHi);
  for (int32_t c = colLo; c <= colHi; ++c) {
    const int64_t targetCol = int64_t{c} - colLo + destCol;
    if (targetCol < 1 || targetCol > INT32_MAX) continue;
    for (int32_t r = rowLo; r <= rowHi; ++r) {
      const int64_t targetRow = int64_t{r} - rowLo + destRow;
      if (targetRow < 1 || targetRow > INT32_MAX) continue;
      dest.SetElem(static_cast<int32_t>(targetCol), static_cast<int32_t>(targetRow),
                   static_cast<decltype(dest.GetElem(1, 1))>(source.GetElem(c, r)));
    }
  }
  dest.Changed();
}

}  // namespace qm::numeric
