// Arithmetic, searching, rearranging and statistics of the vector twins.
// Included only by vector.cpp, which instantiates the twins.
#pragma once

#include <cmath>
#include <type_traits>

#include "numeric/errors.h"
#include "numeric/globals.h"
#include "numeric/statistics.h"
#include "numeric/vector.h"
#include "numeric/wrap_arith.h"

namespace qm::numeric {

// The length check comes before the first write, so a mismatch raises with this vector unchanged.
// A null OtherVec returns without firing OnChange. Passing the vector itself is fine, since each
// element is read before it is overwritten: it doubles the values.
template <class TElem>
void TNumVector<TElem>::Add(const TNumVector* OtherVec) {
  if (!OtherVec) return;
  if (OtherVec->NrOfElem() != NrOfElem()) RaiseError(": vectors have different dimensions");
  for (std::size_t i = 0; i < FVec.size(); ++i) FVec[i] = WrapAdd(FVec[i], OtherVec->FVec[i]);
  Changed();
}

// Follows the same rules as Add; subtracting a vector from itself works element by element too.
template <class TElem>
void TNumVector<TElem>::Subtract(const TNumVector* OtherVec) {
  if (!OtherVec) return;
  if (OtherVec->NrOfElem() != NrOfElem()) RaiseError(": vectors have different dimensions");
  for (std::size_t i = 0; i < FVec.size(); ++i) FVec[i] = WrapSub(FVec[i], OtherVec->FVec[i]);
  Changed();
}

template <class TElem>
void TNumVector<TElem>::SMult(TElem Scalar) {
  for (TElem& v : FVec) v = WrapMul(v, Scalar);
  Changed();
}

// Here a null OtherVec gives 0, the same value as orthogonal vectors, while different lengths
// raise an error.
template <class TElem>
TElem TNumVector<TElem>::DotProduct(const TNumVector* OtherVec) const {
  if (!OtherVec) return TElem{};
  if (OtherVec->NrOfElem() != NrOfElem()) RaiseError(": vectors have different dimensions");
  TElem sum{};
  for (std::size_t i = 0; i < FVec.size(); ++i) sum = WrapAdd(sum, WrapMul(FVec[i], OtherVec->FVec[i]));
  return sum;
}

// Multiplies element i by element i + ElemShift of OtherVec and skips partners outside it, so the
// lengths may differ. For {1, 2, 3} against {4, 5, 6} with shift 1 the sum is 1*5 + 2*6 = 17; the
// third element has no partner.
template <class TElem>
TElem TNumVector<TElem>::Correlate(const TNumVector* OtherVec, int32_t ElemShift) const {
  if (!OtherVec) return TElem{};
  TElem sum{};
  for (int32_t i = 1; i <= NrOfElem(); ++i) {
    // 64 bits keep the sum from overflowing when ElemShift is near the int32_t limits.
    const int64_t j = int64_t{i} + ElemShift;
    if (j >= 1 && j <= OtherVec->NrOfElem())
      sum = WrapAdd(sum, WrapMul(GetElem(i), OtherVec->GetElem(static_cast<int32_t>(j))));
  }
  return sum;
}

template <class TElem>
double TNumVector<TElem>::EuclideanDistance(const TNumVector& OtherVec) const {
  if (OtherVec.NrOfElem() != NrOfElem())
    throw ENumLibVectorError("EuclideanDistance: dimensions of vectors do not match");
  double sum = 0.0;
  for (std::size_t i = 0; i < FVec.size(); ++i) {
    // Both elements become doubles before the subtraction, so integer differences do not wrap
    // around.
    const double d = static_cast<double>(FVec[i]) - static_cast<double>(OtherVec.FVec[i]);
    sum += d * d;
  }
  return std::sqrt(sum);
}

// A linear scan that needs no sorted data. The strict comparison keeps the first of equally near
// elements: looking for 7 in {1, 5, 9} gives index 2. The result stays 0 when no distance is below
// MaxReal, as with a NaN Value.
template <class TElem>
int32_t TNumVector<TElem>::Find(int32_t LowElem, int32_t HighElem, TElem Value) const {
  NormalizeElemRange(LowElem, HighElem);
  int32_t best = 0;
  double bestDistance = MaxReal;
  for (int32_t i = LowElem; i <= HighElem; ++i) {
    const double distance = std::fabs(static_cast<double>(GetElem(i)) - static_cast<double>(Value));
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

// Bisects until lo and hi are neighbours, then takes the nearer one, or hi on a tie. Looking for 5
// in ascending {1, 4, 7, 10} probes 4, then 7, which leaves lo = 2 and hi = 3; 4 is nearer, so the
// result is 2. The elements must be sorted in the direction Ascending states. Among duplicates,
// the index is whichever one a probe hits.
template <class TElem>
int32_t TNumVector<TElem>::FindInSortedVector(bool Ascending, TElem Value) const {
  int32_t lo = 1, hi = NrOfElem();
  while (hi - lo > 1) {
    const int32_t mid = lo + (hi - lo) / 2;
    const TElem probe = GetElem(mid);
    if (probe == Value) return mid;
    // One test serves both directions: lo moves up when the probe lies before Value in the sort
    // order.
    if ((probe < Value) == Ascending) lo = mid;
    else hi = mid;
  }
  const double toLo = std::fabs(static_cast<double>(GetElem(lo)) - static_cast<double>(Value));
  const double toHi = std::fabs(static_cast<double>(GetElem(hi)) - static_cast<double>(Value));
  return toLo < toHi ? lo : hi;
}

// Uses ClampRange, not NormalizeElemRange, so (0, 0) means element 1 here and not the whole
// vector. The same holds for SortElems and the statistics below.
template <class TElem>
void TNumVector<TElem>::MinMax(int32_t LowElem, int32_t HighElem, TElem& Minimum, TElem& Maximum) const {
  ClampRange(LowElem, HighElem);
  const std::span<const TElem> all(FVec);
  // The 1-based inclusive bounds become an offset and a count: 2 .. 4 gives offset 1 and count 3.
  MinMaxOf(all.subspan(static_cast<std::size_t>(LowElem - 1), static_cast<std::size_t>(HighElem - LowElem + 1)),
           Minimum, Maximum);
}

template <class TElem>
void TNumVector<TElem>::SortElems(bool Ascending, int32_t RangeFirst, int32_t RangeLast) {
  ClampRange(RangeFirst, RangeLast);
  if (RangeLast - RangeFirst < 1) return;
  // CombSortRange works on 1-based positions and reaches the elements through these two callbacks,
  // one to read and one to exchange.
  CombSortRange(
      RangeFirst, RangeLast, Ascending, [this](int32_t i) { return FVec[static_cast<std::size_t>(i - 1)]; },
      [this](int32_t i, int32_t j) {
        std::swap(FVec[static_cast<std::size_t>(i - 1)], FVec[static_cast<std::size_t>(j - 1)]);
        // Sent after the swap, so a listener that moves related data in step sees the elements
        // already exchanged.
        NotifySortExchange(0, i, j, 0, 0);
      });
  Changed();
}

template <class TElem>
void TNumVector<TElem>::Mirror() {
  std::reverse(FVec.begin(), FVec.end());
  Changed();
}

template <class TElem>
void TNumVector<TElem>::ShuffleElems() {
  Randomize();
  const int32_t n = NrOfElem();
  for (int32_t k = 0; k < n; ++k) {
    // Both results index FVec directly, so they are 0-based, unlike the element numbers used
    // elsewhere in the class.
    const int32_t a = RandomInt(n), b = RandomInt(n);
    std::swap(FVec[static_cast<std::size_t>(a)], FVec[static_cast<std::size_t>(b)]);
  }
}

// An integer sum wraps around in 32 bits, like the arithmetic methods; MeanVar returns its results
// as doubles.
template <class TElem>
TElem TNumVector<TElem>::Sum(int32_t LowElem, int32_t HighElem) const {
  ClampRange(LowElem, HighElem);
  TElem sum{};
  for (int32_t i = LowElem; i <= HighElem; ++i) sum = WrapAdd(sum, GetElem(i));
  return sum;
}

template <class TElem>
void TNumVector<TElem>::MeanVar(int32_t LowElem, int32_t HighElem, double& Mean, double& Variance) const {
  const std::vector<TElem> values = CopyOfRange(LowElem, HighElem);
  MeanVarOf(std::span<const TElem>(values), std::is_floating_point_v<TElem>, Mean, Variance);
}

// GeometricMeanOf reports unusable values by an empty optional, which is turned into an exception
// here. RaiseError does not return, so the dereference below has a value. HarmonicMean works the
// same way.
template <class TElem>
double TNumVector<TElem>::GeometricMean(int32_t LowElem, int32_t HighElem) const {
  const std::vector<TElem> values = CopyOfRange(LowElem, HighElem);
  const std::optional<double> mean = GeometricMeanOf(std::span<const TElem>(values));
  if (!mean) RaiseError(": negative argument passed to GeometricMean");
  return *mean;
}

template <class TElem>
double TNumVector<TElem>::HarmonicMean(int32_t LowElem, int32_t HighElem) const {
  const std::vector<TElem> values = CopyOfRange(LowElem, HighElem);
  const std::optional<double> mean = HarmonicMeanOf(std::span<const TElem>(values));
  if (!mean) RaiseError(": negative or zero argument passed to HarmonicMean");
  return *mean;
}

// ModeOfSorted needs sorted input, so a copy is sorted and the vector keeps its order.
template <class TElem>
TElem TNumVector<TElem>::Mode(int32_t LowElem, int32_t HighElem) const {
  std::vector<TElem> values = CopyOfRange(LowElem, HighElem);
  SortAscending(std::span<TElem>(values));
  return ModeOfSorted(std::span<const TElem>(values));
}

// Works on a sorted copy converted to double. Every normal return is true; running out of memory
// for the copy raises instead.
template <class TElem>
bool TNumVector<TElem>::Quartiles(int32_t LowElem, int32_t HighElem, double& Q1, double& Q2, double& Q3) const {
  const std::vector<double> sorted = SortedAsDoubles(CopyOfRange(LowElem, HighElem));
  QuartilesOfSorted(sorted, Q1, Q2, Q3);
  return true;
}

template <class TElem>
double TNumVector<TElem>::Percentile(double prob, int32_t LowElem, int32_t HighElem) const {
  return PercentileOfSorted(SortedAsDoubles(CopyOfRange(LowElem, HighElem)), prob);
}

template <class TElem>
void TNumVector<TElem>::SkewKurt(int32_t LowElem, int32_t HighElem, double& Skewness, double& Kurtosis) const {
  const std::vector<TElem> values = CopyOfRange(LowElem, HighElem);
  const TMoments m = SkewKurtOf(std::span<const TElem>(values), 4);
  Skewness = m.Skewness;
  Kurtosis = m.Kurtosis;
}

// Takes the moments as SkewKurt does, then passes them through SampleMoments with the number of
// elements left after clamping, not the width of the range asked for.
template <class TElem>
void TNumVector<TElem>::SkewKurtSample(int32_t LowElem, int32_t HighElem, double& Skewness,
                                       double& Kurtosis) const {
  const std::vector<TElem> values = CopyOfRange(LowElem, HighElem);
  const TMoments m = SampleMoments(SkewKurtOf(std::span<const TElem>(values), 4), values.size());
  Skewness = m.Skewness;
  Kurtosis = m.Kurtosis;
}

}  // namespace qm::numeric
