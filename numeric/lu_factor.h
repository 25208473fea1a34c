// Crout's LU factorisation with implicit row scaling and partial pivoting,
// on a square array held row by row, shared by LUdecomposition,
// Determinant and Invert.
#pragma once

#include <cstdint>
#include <vector>

namespace qm::numeric {

enum class TLUOutcome {
  Regular,
  ZeroRow,     // nothing factorised
  TinyPivot,   // factorised to the end with pivots raised to 1e-100 of the largest element
};

struct TLUFactors {
  int32_t N = 0;
  std::vector<double> A;          // row i, column j at (i-1)*N + (j-1)
  std::vector<int32_t> Pivot;     // the row exchanged with row j, 1-based
  int32_t Sign = 1;               // parity of the exchanges
  double& At(int32_t i, int32_t j) { return A[static_cast<std::size_t>(i - 1) * N + (j - 1)]; }
};

// Factorises F.A in place: L below the diagonal (unit diagonal implied),
// U on and above it.
TLUOutcome FactoriseLU(TLUFactors& F);

// Solves A x = b with the factors of a regular matrix; b becomes x.
void SolveLU(TLUFactors& F, std::vector<double>& b);

}  // namespace qm::numeric
