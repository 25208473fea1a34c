// Pooled mean and sample standard deviation.
#include "platform/maths/text_stats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qm::platform {

// Pools two samples from their summaries alone, by rebuilding each one's sum of squares around the
// common mean.
TCountMeanSD MergedTextStats(const TCountMeanSD& mine, const TCountMeanSD& other) {
  if (other.count <= 0) return mine;
  if (mine.count <= 0) return other;

  const double n1 = mine.count, n2 = other.count, n = n1 + n2;
  const double mean = (n1 * mine.mean + n2 * other.mean) / n;
  const double d1 = mine.mean - mean, d2 = other.mean - mean;
  // Two pairs with sd 0 and means 1 and 3 give 4, all from the distance between the means.
  const double squares = (n1 - 1) * mine.sd * mine.sd + (n2 - 1) * other.sd * other.sd +
                         n1 * d1 * d1 + n2 * d2 * d2;

  TCountMeanSD merged;
  const int64_t count = static_cast<int64_t>(mine.count) + other.count;
  merged.count = static_cast<int32_t>(std::min<int64_t>(count, std::numeric_limits<int32_t>::max()));
  merged.mean = static_cast<float>(mean);
  // Both counts are at least 1 here, so the divisor is too.
  merged.sd = static_cast<float>(std::sqrt(squares / (n - 1)));
  return merged;
}

}  // namespace qm::platform
