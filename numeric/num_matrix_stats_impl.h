// Statistics and value searches of the matrices over rectangular ranges.
// Included only by num_matrix.cpp, which instantiates them.
//
// The cells of a range are read through GetElem, so a sparse integer matrix
// counts its unstored zeros; the order statistics and searches that need
// the dense array give 0 (or false) on sparse storage.
#pragma once

#include <cmath>

#include "numeric/globals.h"
#include "numeric/num_matrix.h"
#include "numeric/statistics.h"
#include "numeric/wrap_arith.h"

namespace qm::numeric {

// Computes statistics and value searches over rectangles of cells. The statistics flatten the
// rectangle with CopyOfRange and pass the copy to the shared functions of statistics.h, so the
// formulas and their rules for few or no values live there. The two searches read the dense array
// in place instead and answer with indices counted from 1, where 0 means that nothing was found.
template <class TElem>
void TNumMatrix<TElem>::MinMax(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, TElem& Minimum,
                               TElem& Maximum) const {
  const std::vector<TElem> values = CopyOfRange(LowCol, LowRow, HighCol, HighRow);
  MinMaxOf(std::span<const TElem>(values), Minimum, Maximum);
}

// Finds the cell nearest to Value, not just an exact match. The bounds come as both columns and
// then both rows, unlike in the other range methods here.
template <class TElem>
void TNumMatrix<TElem>::Find(int32_t LowCol, int32_t HighCol, int32_t LowRow, int32_t HighRow, TElem Value,
                             int32_t& ColIx, int32_t& RowIx) const {
  ColIx = RowIx = 0;
  if (!IsDenseStorage() || FNCol == 0 || FNRow == 0) return;
  NormalizeColumnRange(LowCol, HighCol);
  NormalizeRowRange(LowRow, HighRow);
  double bestDistance = MaxReal;
  for (int32_t c = LowCol; c <= HighCol; ++c)
    for (int32_t r = LowRow; r <= HighRow; ++r) {
      const double distance = std::fabs(static_cast<double>(At(c, r)) - static_cast<double>(Value));
      // The strict comparison keeps the first of equally near cells, going down each column in
      // turn. A NaN distance compares false, so such a cell is never chosen.
      if (distance < bestDistance) {
        bestDistance = distance;
        ColIx = c;
        RowIx = r;
      }
    }
}

// Bisects a column that must already be sorted in the stated direction and returns the row of the
// nearest value. With 10, 20, 30, 40 ascending and Value 24, the bounds close in on rows 2 and 3,
// and row 2 wins by 4 against 6. Among duplicates, the row returned is whichever one is probed
// first.
template <class TElem>
int32_t TNumMatrix<TElem>::FindInSortedColumn(int32_t Col, bool ColIsAscending, TElem Value) const {
  if (!IsDenseStorage() || Col < 1 || Col > FNCol || FNRow == 0) return 0;
  int32_t lo = 1, hi = FNRow;
  while (hi - lo > 1) {
    const int32_t mid = lo + (hi - lo) / 2;
    const TElem probe = At(Col, mid);
    if (probe == Value) return mid;
    // For a descending column both sides of the test flip, so one line serves both directions.
    if ((probe < Value) == ColIsAscending) lo = mid;
    else hi = mid;
  }
  const double toLo = std::fabs(static_cast<double>(At(Col, lo)) - static_cast<double>(Value));
  const double toHi = std::fabs(static_cast<double>(At(Col, hi)) - static_cast<double>(Value));
  // The loop never probes the first or last row, so an exact match there is found by its distance
  // of 0. A tie goes to hi: 25 between 20 and 30 gives the row of 30.
  return toLo < toHi ? lo : hi;
}

template <class TElem>
TElem TNumMatrix<TElem>::Sum(int32_t LoC, int32_t LoR, int32_t HiC, int32_t HiR) const {
  TElem sum{};
  // The total is kept in TElem itself, not in a wider type, so integer matrices add within the
  // element's range.
  for (TElem v : CopyOfRange(LoC, LoR, HiC, HiR)) sum = WrapAdd(sum, v);
  return sum;
}

template <class TElem>
void TNumMatrix<TElem>::MeanVar(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, double& Mean,
                                double& Variance) const {
  const std::vector<TElem> cells = CopyOfRange(LowCol, LowRow, HighCol, HighRow);
  MeanVarOf(std::span<const TElem>(cells), false, Mean, Variance);
}

template <class TElem>
double TNumMatrix<TElem>::GeometricMean(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow) const {
  if (!IsDenseStorage()) return 0.0;
  const std::vector<TElem> cells = CopyOfRange(LowCol, LowRow, HighCol, HighRow);
  const std::optional<double> mean = GeometricMeanOf(std::span<const TElem>(cells));
  // The dereference below relies on RaiseError not returning. Sparse storage has left with 0
  // before its values are looked at.
  if (!mean) RaiseError(": negative argument passed to GeometricMean");
  return *mean;
}

template <class TElem>
double TNumMatrix<TElem>::HarmonicMean(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow) const {
  if (!IsDenseStorage()) return 0.0;
  const std::vector<TElem> cells = CopyOfRange(LowCol, LowRow, HighCol, HighRow);
  const std::optional<double> mean = HarmonicMeanOf(std::span<const TElem>(cells));
  if (!mean) RaiseError(": negative or zero argument passed to HarmonicMean");
  return *mean;
}

template <class TElem>
void TNumMatrix<TElem>::SkewKurt(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                                 double& Skewness, double& Kurtosis) const {
  const std::vector<TElem> cells = CopyOfRange(LowCol, LowRow, HighCol, HighRow);
  const TMoments m = SkewKurtOf(std::span<const TElem>(cells), 2);
  Skewness = m.Skewness;
  Kurtosis = m.Kurtosis;
}

template <class TElem>
void TNumMatrix<TElem>::SkewKurtSample(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow,
                                       double& Skewness, double& Kurtosis) const {
  const std::vector<TElem> cells = CopyOfRange(LowCol, LowRow, HighCol, HighRow);
  // The threshold of 4 matches the one in SampleMoments, whose correction needs the number of
  // cells actually copied.
  const TMoments m = SampleMoments(SkewKurtOf(std::span<const TElem>(cells), 4), cells.size());
  Skewness = m.Skewness;
  Kurtosis = m.Kurtosis;
}

template <class TElem>
bool TNumMatrix<TElem>::Quartiles(int32_t LowCol, int32_t LowRow, int32_t HighCol, int32_t HighRow, double& Q1,
                                  double& Q2, double& Q3) const {
  Q1 = Q2 = Q3 = 0.0;
  if (!IsDenseStorage()) return false;
  // The sorted vector is a temporary that lives until this call ends, so the span over it stays
  // valid.
  QuartilesOfSorted(SortedAsDoubles(CopyOfRange(LowCol, LowRow, HighCol, HighRow)), Q1, Q2, Q3);
  return true;
}

// Here prob runs from 0 to 100, not from 0 to 1.
template <class TElem>
double TNumMatrix<TElem>::Percentile(double prob, int32_t LowCol, int32_t LowRow, int32_t HighCol,
                                     int32_t HighRow) const {
  if (!IsDenseStorage()) return 0.0;
  return PercentileOfSorted(SortedAsDoubles(CopyOfRange(LowCol, LowRow, HighCol, HighRow)), prob);
}

}  // namespace qm::numeric
