// Library-wide state and the random numbers the library draws: the progress
// counter and its callback, the stand-in for infinity, the uniform generator
// (seeded with 1234 at start-up) and the Gaussian generator built on it.
//
// All of it is process-wide and unprotected; the library runs on one thread.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>

namespace qm::numeric {

// Used in place of infinity: the clamp of ScanReal and the start value of
// searches for a nearest or smallest value.
inline constexpr double MaxReal = 1.7e308;

using TProgressProc = std::function<void(int32_t Counter)>;

// Advanced once per pass by the comb sorts and the clustering, once per
// iteration of each stage by the singular value decomposition. Never reset.
extern int32_t ProgressCounter;
extern TProgressProc ProgressCallback;

// Advances ProgressCounter; calls ProgressCallback with the new value when
// NotifyCallback is set and a callback is assigned.
void AdvanceProgress(bool NotifyCallback = true);

// A uniform number in [0, 1).
double Random();
// A uniform integer in 0 .. Range-1; Range must be at least 1.
int32_t RandomInt(int32_t Range);
void SetRandSeed(uint64_t Seed);
// Re-seeds the generator from the clock.
void Randomize();

// Normally distributed, mean 0 and standard deviation 1 (polar method; the
// second value of each pair is kept for the next call).
double GaussRandom();

// |B| with the sign of A (A >= 0 counts as positive).
inline double SignOf(double A, double B) { return A >= 0 ? std::fabs(B) : -std::fabs(B); }
// The larger of A and B, A when they are equal.
inline double MaxOf(double A, double B) { return B > A ? B : A; }

}  // namespace qm::numeric
