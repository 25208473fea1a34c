// The uniform random generator behind list sampling and shuffling. It is
// seeded from the clock unless a test sets a seed, so a run can be repeated.
#pragma once

#include <cstdint>

namespace qm::platform {

void RandomizeFromClock();
void SetRandomSeed(uint64_t seed);
// An integer in [0, range); 0 when range <= 0.
int32_t RandomInt(int32_t range);
// A double in [0, 1).
double RandomFloat();

}  // namespace qm::platform
