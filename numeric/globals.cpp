// Library-wide counters and the random generators.
#include "numeric/globals.h"

#include <chrono>
#include <cmath>
#include <random>

namespace qm::numeric {

int32_t ProgressCounter = 0;
TProgressProc ProgressCallback;

namespace {

std::mt19937_64& Generator() {
  static std::mt19937_64 generator(1234);
  return generator;
}

bool gaussCached = false;
double gaussCache = 0.0;

}  // namespace

void AdvanceProgress(bool NotifyCallback) {
  // The counter wraps rather than overflowing after 2^31 passes.
  ProgressCounter = static_cast<int32_t>(static_cast<uint32_t>(ProgressCounter) + 1u);
  if (NotifyCallback && ProgressCallback) ProgressCallback(ProgressCounter);
}

double Random() {
  // The top 53 bits give every double in [0, 1) on a grid of 2^-53.
  return static_cast<double>(Generator()() >> 11) * 0x1.0p-53;
}

int32_t RandomInt(int32_t Range) {
  return static_cast<int32_t>(Random() * Range);
}

void SetRandSeed(uint64_t Seed) { Generator().seed(Seed); }

void Randomize() {
  SetRandSeed(static_cast<uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

double GaussRandom() {
  if (gaussCached) {
    gaussCached = false;
    return gaussCache;
  }
  gaussCached = true;
  double a, b, s;
  do {
    a = 2.0 * Random() - 1.0;
    b = 2.0 * Random() - 1.0;
    s = a * a + b * b;
  } while (s <= 0.0 || s >= 1.0);
  const double f = std::sqrt(-2.0 * std::log(s) / s);
  gaussCache = a * f;
  return b * f;
}

}  // namespace qm::numeric
