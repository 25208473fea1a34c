// Column totals: sum, maximum, minimum, mean and standard deviation of every
// numeric column, and the share of the sum in each division of the list.
#include "datamodel/base_data_class.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/rt/globals.h"

namespace qm::datamodel {

namespace {

// Running state for one column during a single pass over the list. The infinite starting values
// let the first number replace both maximum and minimum.
struct TRunningTotals {
  long double sum = 0;
  long double maximum = -std::numeric_limits<long double>::infinity();
  long double minimum = std::numeric_limits<long double>::infinity();
  long double mean = 0;
  long double squared_deviations = 0;
  std::array<long double, kColumnTotalDivisions> division_sums{};
};

// A value a float can hold; anything else is shown as 0.
float Storable(long double v) {
  // Infinities and NaN fail the first test; the second catches finite values beyond float's range
  // before the cast.
  return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max() ? static_cast<float>(v) : 0.0f;
}

}  // namespace

void TQMBaseDataClass::ComputeColumnTotals(int32_t divisions) {
  // Zero or fewer divisions only marks the totals as not computed; records stored earlier stay in
  // the headings.
  fColumnTotalsComputed = divisions > 0;
  if (!fColumnTotalsComputed) return;
  ShowColumnTotals = true;
  // The record has room for 12 division shares.
  divisions = std::min(divisions, kColumnTotalDivisions);

  const int32_t headings = fGridHeadings->Count();
  std::vector<TRunningTotals> running(static_cast<std::size_t>(headings));
  // Clears every heading first, so columns that are not numeric hold zeros instead of old totals.
  for (int32_t s = 0; s < headings; ++s) fGridHeadings->SetColumnTotalRec(s, TColumnTotalRec{});

  const int32_t count = Count();
  for (int32_t i = 0; i < count; ++i) {
    platform::MyYieldProcess();
    // Splits the list into nearly equal parts, multiplying in 64 bits to avoid overflow. Ten
    // entries in 3 divisions give 0 for entries 0 to 3, 1 for 4 to 6 and 2 for 7 to 9.
    const int32_t d = std::min<int32_t>(static_cast<int32_t>(static_cast<int64_t>(i) * divisions / count),
                                        divisions - 1);
    for (int32_t s = 1; s < headings; ++s) {
      if (!fGridHeadings->GetHeading(s).is_numeric) continue;
      TRunningTotals& t = running[s];
      const long double x = NumericalData(s, i);
      t.minimum = std::min(t.minimum, x);
      t.maximum = std::max(t.maximum, x);
      t.division_sums[d] += x;
      t.sum += x;
      const long double n = i + 1;
      const long double delta = x - t.mean;
      // Needs the mean from before this entry, so it must precede the update below. For 2 then 4,
      // the deviations go 0, then 2 * 2 * 1/2 = 2, while the mean goes 2, then 3.
      t.squared_deviations += delta * delta * (i / n);
      t.mean = (i * t.mean + x) / n;
    }
  }

  for (int32_t s = 1; s < headings; ++s) {
    if (!fGridHeadings->GetHeading(s).is_numeric) continue;
    const TRunningTotals& t = running[s];
    // Divides by count - 1, the sample form: 2 and 4 give the root of 2. A single entry gives 0.
    const long double sd = count > 1 ? std::sqrt(t.squared_deviations / (count - 1)) : 0;
    TColumnTotalRec totals{};
    if (count > 0) {
      totals[0] = Storable(t.sum);
      totals[1] = Storable(t.maximum);
      totals[2] = Storable(t.minimum);
      totals[3] = Storable(t.mean);
      totals[4] = Storable(sd);
    }
    // Shares are percentages of the sum, so they stay 0 unless it is positive: 30 out of 120 gives
    // 25. Divisions not in use have a sum of 0 and a share of 0.
    if (t.sum > 0)
      for (int32_t d = 0; d < kColumnTotalDivisions; ++d)
        totals[kColumnTotalFirstDivision + d] = Storable(t.division_sums[d] * 100 / t.sum);
    fGridHeadings->SetColumnTotalRec(s, totals);
  }
}

}  // namespace qm::datamodel
