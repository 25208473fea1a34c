// Row numbers for the unordered pairs of n lists, and a shuffled order of
// row indexes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace qm::platform {

// The number of pairs among highest + 1 lists; callers pass the highest
// list index (n - 1) and get n(n - 1)/2. 0 when highest < 1.
int64_t SingleArrayLengthForXInterRelationships(int32_t highest);

// The row of the pair (x, y) of n lists, in 0 .. n(n - 1)/2 - 1; the same
// for (y, x). -1 when x equals y or either lies outside 0 .. n - 1.
int64_t SingleArrayPosForXYValue(int32_t x, int32_t y, int32_t n);

// 0 .. n - 1 in random order (Fisher-Yates). random_below(k) must give an
// integer in [0, k); the runtime's RandomInt serves.
std::vector<int32_t> ShuffledPermutation(int32_t n, const std::function<int32_t(int32_t)>& random_below);

}  // namespace qm::platform
