// The singular value decomposition A = U diag(W) V^T of an m x n matrix by
// Householder bidiagonalisation and implicit-shift QR sweeps. The spectral
// norm of TMatrix is its largest singular value.
#pragma once

#include "numeric/matrix.h"
#include "numeric/vector.h"

namespace qm::numeric {

// Overwrites A (NrOfRows m, NrOfColumns n) with U, resizes V to n x n and W
// to n elements. The singular values are not sorted. False when a value did
// not split off within 30 sweeps; the results are then approximate.
// Advances ProgressCounter once per iteration of each stage.
bool SingularValues(TMatrix& A, TMatrix& V, TVector& W);

}  // namespace qm::numeric
