// Pooling of statistics triples, pair rows and shuffling.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include <gtest/gtest.h>

#include "platform/maths/pairs.h"
#include "platform/maths/text_stats.h"

namespace qm::platform {
namespace {

// Pools two count, mean and deviation triples, numbers the pairs of n items as rows of one flat
// array, and shuffles with an injected generator. The expected values are worked out independently
// of the routines, from known samples, the n * (n - 1) / 2 formula or a sorted result. Each test
// stands alone, and edge inputs such as an empty side, a bad index or a count of zero sit beside
// the ordinary ones.
TEST(MergedTextStats, PoolsMeanAndSampleDeviation) {
  // {1, 2, 3} and {4, 5}: together 1..5, mean 3, sample sd sqrt(2.5).
  const TCountMeanSD first{3, 2.0f, 1.0f};
  // The values 4 and 5 lie 0.5 either side of 4.5, so their squares sum to 0.5, and dividing by 2
  // - 1 leaves 0.5 under the root.
  const TCountMeanSD second{2, 4.5f, static_cast<float>(std::sqrt(0.5))};
  const TCountMeanSD merged = MergedTextStats(first, second);
  EXPECT_EQ(merged.count, 5);
  EXPECT_FLOAT_EQ(merged.mean, 3.0f);
  // Pooling adds the spread between the means: 2 and 0.5 within the sides, plus 3 * 1 and 2 * 2.25
  // between them, make 10, and 10 / 4 is 2.5.
  EXPECT_FLOAT_EQ(merged.sd, static_cast<float>(std::sqrt(2.5)));
}

TEST(MergedTextStats, EmptySideAndSaturation) {
  const TCountMeanSD some{4, 2.5f, 0.5f};
  const TCountMeanSD empty{};
  EXPECT_EQ(MergedTextStats(some, empty).mean, 2.5f);
  EXPECT_EQ(MergedTextStats(empty, some).sd, 0.5f);
  // Two of these counts add up to more than an int32_t holds, so the merged count must stop at the
  // maximum instead of wrapping.
  const TCountMeanSD big{std::numeric_limits<int32_t>::max() - 1, 1, 0};
  EXPECT_EQ(MergedTextStats(big, big).count, std::numeric_limits<int32_t>::max());
}

TEST(PairRows, EveryPairGetsItsOwnRowInRange) {
  for (int32_t n = 0; n <= 7; ++n) {
    // The argument is the highest index, not the number of items. For n = 0 it is -1 and the
    // length must still be 0; for n = 7 it is 6 and gives 21.
    const int64_t rows = SingleArrayLengthForXInterRelationships(n - 1);
    EXPECT_EQ(rows, static_cast<int64_t>(n) * (n - 1) / 2);
    std::set<int64_t> seen;
    for (int32_t x = 0; x < n; ++x)
      for (int32_t y = x + 1; y < n; ++y) {
        const int64_t row = SingleArrayPosForXYValue(x, y, n);
        EXPECT_EQ(row, SingleArrayPosForXYValue(y, x, n));
        EXPECT_GE(row, 0);
        EXPECT_LT(row, rows);
        seen.insert(row);
      }
    // As many distinct rows as there are pairs, all within range, means no two pairs share a row
    // and no row is left over.
    EXPECT_EQ(static_cast<int64_t>(seen.size()), rows);
  }
  // An item paired with itself, a negative index and an index equal to n have no row and give -1.
  EXPECT_EQ(SingleArrayPosForXYValue(2, 2, 5), -1);
  EXPECT_EQ(SingleArrayPosForXYValue(-1, 2, 5), -1);
  EXPECT_EQ(SingleArrayPosForXYValue(1, 5, 5), -1);
}

TEST(ShuffledPermutation, IsAPermutationEvenWithABadGenerator) {
  int32_t state = 0;
  const auto cycling = [&](int32_t bound) { return state++ % bound; };
  // A result of bound + 3 lies outside 0 to bound - 1, so the shuffle has to cope with it and
  // still lose or repeat no item.
  const auto out_of_range = [](int32_t bound) { return bound + 3; };
  for (const auto& generator : {std::function<int32_t(int32_t)>(cycling), std::function<int32_t(int32_t)>(out_of_range)}) {
    std::vector<int32_t> order = ShuffledPermutation(9, generator);
    std::sort(order.begin(), order.end());
    for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(order[i], i);
  }
  EXPECT_TRUE(ShuffledPermutation(0, cycling).empty());
  EXPECT_TRUE(ShuffledPermutation(-4, cycling).empty());
}

}  // namespace
}  // namespace qm::platform
