// Descriptive statistics over a run of values, shared by the vectors and the
// matrices: mean and variance, geometric and harmonic means, moments, and the
// order statistics of a sorted copy (mode, quartiles, percentiles), plus the
// histogram counter.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "numeric/combsort.h"
#include "numeric/globals.h"

namespace qm::numeric {

class TIntVector;

// Mean and the unbiased variance (sum of squares about the mean over n - 1).
// The squares are taken about the mean in a second pass, with the rounding
// of the mean corrected, so data with a large mean and a small spread keep
// their digits. A single value has no spread: its variance is 0. With
// ClampNegative a variance below 0 (rounding) becomes 0.
template <class T>
void MeanVarOf(std::span<const T> x, bool ClampNegative, double& Mean, double& Variance) {
  const double n = static_cast<double>(x.size());
  double sum = 0.0;
  for (T v : x) sum += static_cast<double>(v);
  Mean = x.empty() ? 0.0 : sum / n;
  double deviations = 0.0, squares = 0.0;
  for (T v : x) {
    const double d = static_cast<double>(v) - Mean;
    deviations += d;
    squares += d * d;
  }
  Variance = x.size() < 2 ? 0.0 : (squares - deviations * deviations / n) / (n - 1.0);
  if (ClampNegative && Variance < 0.0) Variance = 0.0;
}

// The smallest and the largest of x. Without values, Minimum is the largest
// value there is and Maximum the smallest (MaxReal and -MaxReal for reals).
template <class T>
void MinMaxOf(std::span<const T> x, T& Minimum, T& Maximum) {
  if constexpr (std::is_integral_v<T>) {
    Minimum = std::numeric_limits<T>::max();
    Maximum = std::numeric_limits<T>::min();
  } else {
    Minimum = MaxReal;
    Maximum = -MaxReal;
  }
  for (T v : x) {
    if (v < Minimum) Minimum = v;
    if (v > Maximum) Maximum = v;
  }
}

// exp of the mean logarithm; nullopt when a value is negative. A zero value
// makes the result 0.
template <class T>
std::optional<double> GeometricMeanOf(std::span<const T> x) {
  double sumLogs = 0.0;
  bool hasZero = false;
  for (T v : x) {
    if (v < 0) return std::nullopt;
    if (v == 0) hasZero = true;
    else sumLogs += std::log(static_cast<double>(v));
  }
  if (hasZero || x.empty()) return 0.0;
  return std::exp(sumLogs / static_cast<double>(x.size()));
}

// n over the sum of reciprocals; nullopt when a value is 0 or negative.
template <class T>
std::optional<double> HarmonicMeanOf(std::span<const T> x) {
  double sumReciprocals = 0.0;
  for (T v : x) {
    if (v <= 0) return std::nullopt;
    sumReciprocals += 1.0 / static_cast<double>(v);
  }
  if (x.empty()) return 0.0;
  return static_cast<double>(x.size()) / sumReciprocals;
}

struct TMoments {
  double Skewness = 0.0;
  double Kurtosis = 0.0;
};

// Skewness and excess kurtosis about the mean, scaled by the sample standard
// deviation; both 0 below MinCount values. A constant run keeps the plain
// sums of third and fourth powers (which are 0).
template <class T>
TMoments SkewKurtOf(std::span<const T> x, std::size_t MinCount) {
  TMoments m;
  const std::size_t count = x.size();
  if (count < MinCount || count < 2) return m;
  long double total = 0.0L;
  for (T v : x) total += static_cast<long double>(v);
  const double n = static_cast<double>(count);
  const double mean = static_cast<double>(total / count);
  double sum = 0.0, sum2 = 0.0, sum3 = 0.0, sum4 = 0.0;
  for (T v : x) {
    const double c = static_cast<double>(v) - mean;
    sum += c;
    sum2 += c * c;
    sum3 += c * c * c;
    sum4 += c * c * c * c;
  }
  const double sd = std::sqrt(std::max(0.0, (sum2 - sum * sum / n) / (n - 1.0)));
  m.Skewness = sum3;
  m.Kurtosis = sum4;
  if (sd != 0.0) {
    m.Skewness = sum3 / n / (sd * sd * sd);
    m.Kurtosis = sum4 / n / (sd * sd * sd * sd) - 3.0;
  }
  return m;
}

// The sample corrections of SkewKurtOf's results; both 0 below four values.
TMoments SampleMoments(TMoments Population, std::size_t Count);

inline void SortAscending(std::span<double> x) { CombSortDoubles(x, true); }
inline void SortAscending(std::span<int32_t> x) { CombSortIntegers(x, true); }

// The value of the first longest run of equal neighbours in sorted values.
template <class T>
T ModeOfSorted(std::span<const T> s) {
  if (s.empty()) return T{};
  T best = s[0];
  std::size_t bestRun = 1, run = 1;
  for (std::size_t i = 1; i < s.size(); ++i) {
    run = (s[i] == s[i - 1]) ? run + 1 : 1;
    if (run > bestRun) {
      bestRun = run;
      best = s[i];
    }
  }
  return best;
}

// The three quartiles of sorted values at (n + 1) p, kept inside the data.
void QuartilesOfSorted(std::span<const double> s, double& Q1, double& Q2, double& Q3);
// The prob-th percentile (0 .. 100) of sorted values, interpolated.
double PercentileOfSorted(std::span<const double> s, double prob);

template <class T>
std::vector<double> SortedAsDoubles(std::vector<T> values) {
  SortAscending(std::span<T>(values));
  return std::vector<double>(values.begin(), values.end());
}

// Counts values into Histo: bin b holds FirstBin + (b-1) BinWidth up to the
// next bin's start. Values below FirstBin (or not comparable) are underflow,
// values above the last bin overflow, so every value is counted once.
class THistogramCounter {
public:
  // Sizes and clears Histo; false (nothing changed) for more than 500 bins
  // or a bin width that is not positive.
  bool Start(double FirstBin, double LastBin, double BinWidth, TIntVector& Histo);
  void Count(double x);
  int32_t Underflow() const { return fUnderflow; }
  int32_t Overflow() const { return fOverflow; }
  int32_t MaxCnt() const { return fMaxCnt; }

private:
  TIntVector* fHisto = nullptr;
  double fFirstBin = 0.0, fBinWidth = 1.0;
  int32_t fBins = 0, fUnderflow = 0, fOverflow = 0, fMaxCnt = 0;
};

}  // namespace qm::numeric
