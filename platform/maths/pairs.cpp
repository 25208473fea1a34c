// Pair indexing and shuffling.
#include "platform/maths/pairs.h"

#include <numeric>
#include <utility>

namespace qm::platform {

int64_t SingleArrayLengthForXInterRelationships(int32_t highest) {
  if (highest < 1) return 0;
  return static_cast<int64_t>(highest) * (highest + 1) / 2;
}

int64_t SingleArrayPosForXYValue(int32_t x, int32_t y, int32_t n) {
  if (x == y || x < 0 || y < 0 || x >= n || y >= n) return -1;
  if (x > y) std::swap(x, y);
  // Rows of the pairs (0, *), then (1, *), ...: x lists before this one
  // used n-1, n-2, ... rows.
  const int64_t before = static_cast<int64_t>(x) * n - static_cast<int64_t>(x) * (x + 1) / 2;
  return before + (y - x - 1);
}

std::vector<int32_t> ShuffledPermutation(int32_t n, const std::function<int32_t(int32_t)>& random_below) {
  std::vector<int32_t> order(n > 0 ? n : 0);
  std::iota(order.begin(), order.end(), 0);
  for (int32_t i = n - 1; i > 0; --i) {
    int32_t j = random_below(i + 1);
    if (j < 0 || j > i) j = i;  // a generator out of its range must not reach past the array
    std::swap(order[i], order[j]);
  }
  return order;
}

}  // namespace qm::platform
