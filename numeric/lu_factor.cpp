// The LU factorisation and the substitutions that solve with it.
#include "numeric/lu_factor.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qm::numeric {

namespace {

// A pivot this small beside the matrix's largest element marks the matrix
// singular. The floor follows the matrix's scale, so a regular matrix of
// tiny elements is not taken for a singular one.
constexpr double kTinyPivotRatio = 1e-100;

}  // namespace

TLUOutcome FactoriseLU(TLUFactors& F) {
  const int32_t n = F.N;
  F.Sign = 1;
  F.Pivot.assign(static_cast<std::size_t>(n) + 1, 0);
  std::vector<double> scale(static_cast<std::size_t>(n) + 1, 0.0);
  double largestOfAll = 0.0;
  for (int32_t i = 1; i <= n; ++i) {
    double largest = 0.0;
    for (int32_t j = 1; j <= n; ++j) largest = std::max(largest, std::fabs(F.At(i, j)));
    if (largest == 0.0) return TLUOutcome::ZeroRow;
    scale[static_cast<std::size_t>(i)] = 1.0 / largest;
    largestOfAll = std::max(largestOfAll, largest);
  }
  const double tinyPivot = kTinyPivotRatio * largestOfAll;
  TLUOutcome outcome = TLUOutcome::Regular;
  for (int32_t j = 1; j <= n; ++j) {
    for (int32_t i = 1; i < j; ++i) {
      double sum = F.At(i, j);
      for (int32_t k = 1; k < i; ++k) sum -= F.At(i, k) * F.At(k, j);
      F.At(i, j) = sum;
    }
    double best = 0.0;
    int32_t pivotRow = j;
    for (int32_t i = j; i <= n; ++i) {
      double sum = F.At(i, j);
      for (int32_t k = 1; k < j; ++k) sum -= F.At(i, k) * F.At(k, j);
      F.At(i, j) = sum;
      const double merit = scale[static_cast<std::size_t>(i)] * std::fabs(sum);
      if (merit >= best) {
        best = merit;
        pivotRow = i;
      }
    }
    if (pivotRow != j) {
      for (int32_t k = 1; k <= n; ++k) std::swap(F.At(pivotRow, k), F.At(j, k));
      F.Sign = -F.Sign;
      scale[static_cast<std::size_t>(pivotRow)] = scale[static_cast<std::size_t>(j)];
    }
    F.Pivot[static_cast<std::size_t>(j)] = pivotRow;
    if (std::fabs(F.At(j, j)) < tinyPivot) {
      F.At(j, j) = tinyPivot;
      outcome = TLUOutcome::TinyPivot;
    }
    if (j < n) {
      const double divisor = F.At(j, j);
      for (int32_t i = j + 1; i <= n; ++i) F.At(i, j) /= divisor;
    }
  }
  return outcome;
}

void SolveLU(TLUFactors& F, std::vector<double>& b) {
  const int32_t n = F.N;
  // Forward substitution, applying the exchanges in order and skipping the
  // leading zeros of the right-hand side.
  int32_t firstNonZero = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const std::size_t ip = static_cast<std::size_t>(F.Pivot[static_cast<std::size_t>(i)]);
    double sum = b[ip];
    b[ip] = b[static_cast<std::size_t>(i)];
    if (firstNonZero != 0) {
      for (int32_t j = firstNonZero; j < i; ++j) sum -= F.At(i, j) * b[static_cast<std::size_t>(j)];
    } else if (sum != 0.0) {
      firstNonZero = i;
    }
    b[static_cast<std::size_t>(i)] = sum;
  }
  for (int32_t i = n; i >= 1; --i) {
    double sum = b[static_cast<std::size_t>(i)];
    for (int32_t j = i + 1; j <= n; ++j) sum -= F.At(i, j) * b[static_cast<std::size_t>(j)];
    b[static_cast<std::size_t>(i)] = sum / F.At(i, i);
  }
}

}  // namespace qm::numeric
