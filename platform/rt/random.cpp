// One process-wide generator: a 64-bit Mersenne Twister, seeded from the
// clock at start-up or by SetRandomSeed.
#include "platform/rt/random.h"

#include <chrono>
#include <random>

namespace qm::platform {

namespace {
std::mt19937_64& Generator() {
  static std::mt19937_64 generator(
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return generator;
}
}  // namespace

void RandomizeFromClock() {
  Generator().seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void SetRandomSeed(uint64_t seed) { Generator().seed(seed); }

int32_t RandomInt(int32_t range) {
  if (range <= 0) return 0;
  return std::uniform_int_distribution<int32_t>(0, range - 1)(Generator());
}

double RandomFloat() { return std::uniform_real_distribution<double>(0.0, 1.0)(Generator()); }

}  // namespace qm::platform
