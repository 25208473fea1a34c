// TMatrix statistics beyond the shared ones: the histogram and the
// standardising and mean-centring of columns and rows.
#include <cmath>

#include "numeric/matrix.h"
#include "numeric/statistics.h"

namespace qm::numeric {

// Bins a block of cells through a THistogramCounter, and shifts columns or rows in place to their
// mean, optionally dividing by their standard deviation. The four public line operations only
// choose direction and scaling for StandardizeLines, which takes its figures from LineMeanVar
// before it overwrites the line.
bool TMatrix::Histogram(int32_t LoX, int32_t LoY, int32_t HiX, int32_t HiY, double FirstBin, double LastBin,
                        double BinWidth, TIntVector& Histo, int32_t& Underflow, int32_t& Overflow,
                        int32_t& MaxCnt) const {
  THistogramCounter counter;
  if (!counter.Start(FirstBin, LastBin, BinWidth, Histo)) return false;
  // The bounds are used as given, so (0, 0) does not mean the whole dimension here; 64-bit
  // counters let the loops end even when a bound is INT32_MAX.
  for (int64_t c = LoX; c <= HiX; ++c)
    for (int64_t r = LoY; r <= HiY; ++r) counter.Count(GetElem(static_cast<int32_t>(c), static_cast<int32_t>(r)));
  Underflow = counter.Underflow();
  Overflow = counter.Overflow();
  MaxCnt = counter.MaxCnt();
  return true;
}

void TMatrix::LineMeanVar(bool Column, int32_t Index, double& Mean, double& Variance) const {
  if (Column) MeanVar(Index, 1, Index, FNRow, Mean, Variance);
  else MeanVar(1, Index, FNCol, Index, Mean, Variance);
}

void TMatrix::StandardizeLines(bool Columns, TVector* Means, TVector* StdDevs, bool Scale) {
  const int32_t lines = Columns ? FNCol : FNRow;
  const int32_t length = Columns ? FNRow : FNCol;
  for (int32_t line = 1; line <= lines; ++line) {
    double mean = 0.0, variance = 0.0;
    LineMeanVar(Columns, line, mean, variance);
    const double stdDev = std::sqrt(std::max(variance, 0.0));
    // When scaling, a line of variance 0 stays as it is, not even centred, which avoids dividing
    // by 0; its mean and a deviation of 0 are still reported. Centring alone turns 1, 2, 3 into
    // -1, 0, 1.
    if (!Scale || variance > 0.0)
      for (int32_t k = 1; k <= length; ++k) {
        double& x = Columns ? At(line, k) : At(k, line);
        x = Scale ? (x - mean) / stdDev : x - mean;
      }
    if (Means) Means->SetElem(line, mean);
    if (StdDevs) StdDevs->SetElem(line, stdDev);
  }
  Changed();
}

void TMatrix::StandardizeColumns(TVector* Means, TVector* StdDevs) { StandardizeLines(true, Means, StdDevs, true); }

void TMatrix::StandardizeRows(TVector* Means, TVector* StdDevs) { StandardizeLines(false, Means, StdDevs, true); }

void TMatrix::MeanCenterColumns(TVector* Means) { StandardizeLines(true, Means, nullptr, false); }

void TMatrix::MeanCenterRows(TVector* Means) { StandardizeLines(false, Means, nullptr, false); }

}  // namespace qm::numeric
