// The random generator repeats itself under a seed and stays in range.
#include "platform/rt/random.h"

#include <vector>

#include <gtest/gtest.h>

namespace qm::platform {
namespace {

std::vector<int32_t> Draws(uint64_t seed) {
  SetRandomSeed(seed);
  std::vector<int32_t> draws;
  for (int i = 0; i < 50; ++i) draws.push_back(RandomInt(1000));
  return draws;
}

TEST(Random, SameSeedSameSequence) {
  EXPECT_EQ(Draws(42), Draws(42));
  EXPECT_NE(Draws(42), Draws(43));
}

TEST(Random, ValuesStayInRange) {
  SetRandomSeed(7);
  for (int i = 0; i < 1000; ++i) {
    const int32_t v = RandomInt(3);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 3);
    const double f = RandomFloat();
    EXPECT_GE(f, 0.0);
    EXPECT_LT(f, 1.0);
  }
  EXPECT_EQ(RandomInt(0), 0);
  EXPECT_EQ(RandomInt(-5), 0);
}

}  // namespace
}  // namespace qm::platform
