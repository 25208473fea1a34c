// The non-template parts of the shared statistics.
#include "numeric/statistics.h"

#include <algorithm>

#include "numeric/vector.h"

namespace qm::numeric {

// Holds the corrections, order statistics and histogram counting that need no template. The two
// order statistics interpolate between neighbours of ascending input but place their positions
// differently: for 10, 20, 30, 40, 50 the first quartile is 15, while the 25th percentile is 20.
// The histogram counter must be started before it counts, and it writes into a vector that it does
// not own.
TMoments SampleMoments(TMoments Population, std::size_t Count) {
  // Below four values the factors n - 1, n - 2 or n - 3 would include a zero divisor.
  if (Count < 4) return {};
  const double n = static_cast<double>(Count);
  TMoments sample;
  // SkewKurtOf has subtracted 3, so it is added back before scaling.
  sample.Kurtosis = (Population.Kurtosis + 3.0) * n * n * (n + 1.0) / ((n - 1.0) * (n - 2.0) * (n - 3.0)) -
                    3.0 * (n - 1.0) * (n - 1.0) / ((n - 2.0) * (n - 3.0));
  sample.Skewness = Population.Skewness * n * n / ((n - 1.0) * (n - 2.0));
  return sample;
}

void QuartilesOfSorted(std::span<const double> s, double& Q1, double& Q2, double& Q3) {
  Q1 = Q2 = Q3 = 0.0;
  const std::size_t n = s.size();
  if (n == 0) return;
  if (n == 1) {
    Q1 = Q2 = Q3 = s[0];
    return;
  }
  auto quartile = [&](double p) {
    const double t = static_cast<double>(n + 1) * p;
    std::size_t k = static_cast<std::size_t>(t);
    double f = t - static_cast<double>(k);
    // Position 0 would make k - 1 wrap around; the smallest value is used instead.
    if (k == 0) {
      k = 1;
      f = 0.0;
    }
    if (k > n - 1) {
      k = n - 1;
      f = 0.0;
    }
    return s[k - 1] + (s[k] - s[k - 1]) * f;
  };
  Q1 = quartile(0.25);
  Q2 = quartile(0.5);
  Q3 = quartile(0.75);
}

double PercentileOfSorted(std::span<const double> s, double prob) {
  if (s.empty()) return 0.0;
  prob = std::clamp(prob, 0.0, 100.0);
  const std::size_t n = s.size();
  const std::size_t d = n - 1;
  if (d == 0 || prob == 100.0) return s[n - 1];
  // Five values and prob 30 give e = 1.2, so the result lies a fifth of the way from s[1] to s[2].
  const double e = prob * static_cast<double>(d) / 100.0;
  const std::size_t k = static_cast<std::size_t>(e);
  // A prob just below 100 can round e up to d.
  if (k >= d) return s[n - 1];
  const double f = e - static_cast<double>(k);
  return s[k] + (s[k + 1] - s[k]) * f;
}

bool THistogramCounter::Start(double FirstBin, double LastBin, double BinWidth, TIntVector& Histo) {
  // Written as a negated test so that NaN is refused too, as is done for the bin count below.
  if (!(BinWidth > 0.0)) return false;
  const double bins = std::nearbyint(std::fabs(LastBin - FirstBin) / BinWidth);
  if (!(bins <= 500.0)) return false;
  fBins = static_cast<int32_t>(bins);
  if (fBins >= 1 && Histo.NrOfElem() != fBins) Histo.Resize(fBins);
  Histo.Clear();
  // Only the address is kept, so Histo must outlive the counting.
  fHisto = &Histo;
  fFirstBin = FirstBin;
  fBinWidth = BinWidth;
  fUnderflow = fOverflow = fMaxCnt = 0;
  return true;
}

void THistogramCounter::Count(double x) {
  if (!(x >= fFirstBin)) {
    ++fUnderflow;
    return;
  }
  const double offset = std::floor((x - fFirstBin) / fBinWidth);
  // Compared as a double before the cast, because a huge offset would not fit an int32_t.
  if (offset >= static_cast<double>(fBins)) {
    ++fOverflow;
    return;
  }
  const int32_t bin = static_cast<int32_t>(offset) + 1;
  const int32_t count = fHisto->GetElem(bin) + 1;
  fHisto->SetElem(bin, count);
  fMaxCnt = std::max(fMaxCnt, count);
}

}  // namespace qm::numeric
