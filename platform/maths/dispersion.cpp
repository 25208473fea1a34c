// Juilland's D.
#include "platform/maths/dispersion.h"

#include <algorithm>
#include <cmath>

namespace qm::platform {

// Measures how evenly counts spread over the divisions up to last, from their mean and deviation.
double DispersionValue(std::span<const double> counts, int32_t last) {
  if (last < 0 || counts.empty()) return 0;
  // Widening last before adding 1 keeps the largest int32 from overflowing.
  const auto used = counts.first(std::min<std::size_t>(counts.size(), static_cast<std::size_t>(last) + 1));
  const double n = static_cast<double>(used.size());
  double sum = 0;
  for (double c : used) sum += c;
  if (sum <= 0) return 0;
  if (used.size() == 1) return 1;

  const double mean = sum / n;
  double squares = 0;
  for (double c : used) squares += (c - mean) * (c - mean);
  const double sd = std::sqrt(squares / n);
  // Counts 3 and 1 have mean 2 and sd 1, giving 0.5.
  return std::clamp(1 - (sd / mean) / std::sqrt(n - 1), 0.0, 1.0);
}

}  // namespace qm::platform
