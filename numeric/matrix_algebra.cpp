// TMatrix algebra: correlation, LU decomposition, determinant, inverse,
// norms and distance matrices.
#include <array>
#include <cmath>
#include <new>

#include "numeric/errors.h"
#include "numeric/lu_factor.h"
#include "numeric/matrix.h"
#include "numeric/svd.h"

namespace qm::numeric {

// One variable serves all matrices, so the next LUdecomposition on any of them overwrites it; read
// it straight after the call it belongs to.
int32_t LUSign = 1;

std::string_view DistModeName(TDistMode Mode) {
  // The mode's value is the index, so the names must stay in the order of TDistMode.
  static constexpr std::array<std::string_view, 6> kNames = {
      "Jaccard coefficient", "Manhattan", "Euclidean", "squared Euclidean", "Dice coefficient", "user defined"};
  return kNames[static_cast<std::size_t>(Mode)];
}

namespace {

// This matrix as LU factors (row i, column j = element (j, i)).
TLUFactors FactorsOf(const TMatrix& matrix) {
  TLUFactors factors;
  factors.N = matrix.NrOfRows();
  factors.A.resize(static_cast<std::size_t>(factors.N) * factors.N);
  // GetElem takes column then row while At takes row then column, hence the exchanged indices. The
  // size comes from the row count, so callers check that the matrix is square first.
  for (int32_t i = 1; i <= factors.N; ++i)
    for (int32_t j = 1; j <= factors.N; ++j) factors.At(i, j) = matrix.GetElem(j, i);
  return factors;
}

}  // namespace

double TMatrix::Correlate(const TMatrix& OtherMat) const {
  if (OtherMat.FNCol != FNCol || OtherMat.FNRow != FNRow) RaiseError(": matrices do not match");
  const std::size_t count = Mat.size();
  // Fewer than three pairs give 0 instead of a correlation.
  if (count < 3) return 0.0;
  const double n = static_cast<double>(count);
  double sx = 0.0, sy = 0.0, sxx = 0.0, syy = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double x = Mat[i], y = OtherMat.Mat[i];
    sx += x;
    sy += y;
    sxx += x * x;
    syy += y * y;
  }
  // A sum of squares of 0 means that one matrix holds only zeros, so there is nothing to
  // correlate.
  if (sxx <= 0.0 || syy <= 0.0) return 0.0;
  // The products are taken about the means in a second pass, with the
  // rounding of the means corrected: sums of raw squares of data with a
  // large mean lose the digits that tell the values apart.
  const double meanX = sx / n, meanY = sy / n;
  double dx = 0.0, dy = 0.0, dxx = 0.0, dyy = 0.0, dxy = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    const double x = Mat[i] - meanX, y = OtherMat.Mat[i] - meanY;
    dx += x;
    dy += y;
    dxx += x * x;
    dyy += y * y;
    dxy += x * y;
  }
  // dx and dy would be 0 in exact arithmetic; what is left of them is the rounding error of the
  // means, and it is taken out here. The pairs (1,2), (2,4), (3,6) give 2 and 8 here and a cross
  // sum of 4, so the result is 4 / sqrt(16) = 1.
  const double centredXX = dxx - dx * dx / n, centredYY = dyy - dy * dy / n;
  // A matrix whose elements are all equal has no spread; returning 0 avoids a division by zero.
  if (centredXX == 0.0 || centredYY == 0.0) return 0.0;
  return (dxy - dx * dy / n) / (std::sqrt(std::fabs(centredXX)) * std::sqrt(std::fabs(centredYY)));
}

bool TMatrix::LUdecomposition(TMatrix& MatL, TMatrix& MatU) {
  LUSign = 1;
  if (FNCol != FNRow) return false;
  const int32_t n = FNCol;
  // MatL is cleared before the elements are read for factorising, so it must be a different object
  // from this matrix.
  MatL.Resize(n, n);
  MatL.Fill(0.0);
  MatU.Clone(this);
  TLUFactors factors = FactorsOf(*this);
  const TLUOutcome outcome = FactoriseLU(factors);
  // On this exit MatL is all 0, MatU is still the plain copy, and LUSign stays 1.
  if (outcome == TLUOutcome::ZeroRow) return false;
  LUSign = factors.Sign;
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t j = 1; j <= n; ++j) MatU.SetElem(j, i, factors.At(i, j));
  // Here MatU already holds both factors packed in one square and MatL is still 0, so after a
  // false result neither is a usable factor.
  if (outcome == TLUOutcome::TinyPivot) return false;
  // Splits the packed result: the part below the diagonal moves to MatL, whose diagonal is 1, and
  // is zeroed in MatU.
  for (int32_t i = 1; i <= n; ++i) {
    for (int32_t j = 1; j < i; ++j) {
      MatL.SetElem(j, i, factors.At(i, j));
      MatU.SetElem(j, i, 0.0);
    }
    MatL.SetElem(i, i, 1.0);
  }
  return true;
}

double TMatrix::Determinant() {
  TMatrix lower(nullptr), upper(nullptr);
  if (!LUdecomposition(lower, upper)) return 0.0;
  // The determinant is the product of U's diagonal, negated for an odd number of row exchanges.
  // For the rows (1,2) and (3,4) the rows are exchanged once, the diagonal becomes 3 and 2/3, and
  // the result is -2.
  double product = LUSign;
  for (int32_t i = 1; i <= FNCol; ++i) product *= upper.GetElem(i, i);
  return product;
}

bool TMatrix::Invert() {
  if (FNCol != FNRow || FNCol == 0) return false;
  const int32_t n = FNCol;
  std::vector<double> inverse, column;
  TLUFactors factors;
  try {
    factors = FactorsOf(*this);
    inverse.resize(static_cast<std::size_t>(n) * n);
    column.resize(static_cast<std::size_t>(n) + 1);
  } catch (const std::bad_alloc&) {
    RaiseError(": not enough memory on heap");
  }
  // The factorisation works on a copy, so a singular matrix stays as it was.
  if (FactoriseLU(factors) != TLUOutcome::Regular) return false;
  // Solving A x = e, with e the j-th unit vector, gives column j of the inverse. SolveLU
  // overwrites its right-hand side, so the vector is rebuilt for each j; it has n + 1 places
  // because SolveLU counts from 1.
  for (int32_t j = 1; j <= n; ++j) {
    std::fill(column.begin(), column.end(), 0.0);
    column[static_cast<std::size_t>(j)] = 1.0;
    SolveLU(factors, column);
    for (int32_t i = 1; i <= n; ++i) inverse[Offset(j, i)] = column[static_cast<std::size_t>(i)];
  }
  // The elements are replaced only once the whole inverse is ready.
  Mat.swap(inverse);
  Changed();
  return true;
}

double TMatrix::Norm(TNormType nt) const {
  double result = 0.0;
  switch (nt) {
    case TNormType::ntColwise:
      for (int32_t c = 1; c <= FNCol; ++c) {
        double sum = 0.0;
        for (int32_t r = 1; r <= FNRow; ++r) sum += std::fabs(At(c, r));
        if (sum > result) result = sum;
      }
      break;
    case TNormType::ntRowwise:
      for (int32_t r = 1; r <= FNRow; ++r) {
        double sum = 0.0;
        for (int32_t c = 1; c <= FNCol; ++c) sum += std::fabs(At(c, r));
        if (sum > result) result = sum;
      }
      break;
    case TNormType::ntFrobenius: {
      // The sum of squares kept as scale^2 * ssq with scale the largest
      // magnitude so far: entries near 1e155 (whose squares overflow) and
      // near 1e-170 (whose squares vanish) give their true norm.
      double scale = 0.0, ssq = 1.0;
      for (double v : Mat) {
        // Zeros add nothing, and a leading one would divide 0 by 0 below while scale is still 0.
        if (v == 0.0) continue;
        const double a = std::fabs(v);
        if (scale < a) {
          // A new largest magnitude re-expresses the earlier sum in its own scale. For 3 then 4,
          // ssq goes from 1 to 1 + 9/16 = 1.5625 and scale to 4, so the norm is 4 * 1.25 = 5.
          ssq = 1.0 + ssq * (scale / a) * (scale / a);
          scale = a;
        } else {
          ssq += (a / scale) * (a / scale);
        }
      }
      result = scale * std::sqrt(ssq);
      break;
    }
    case TNormType::ntSpectral: {
      TMatrix work(nullptr), v(nullptr);
      TVector w(nullptr);
      // The singular values are computed on a clone, which leaves this matrix as it was; the
      // largest of them is the spectral norm.
      work.Clone(this);
      if (!SingularValues(work, v, w)) throw ENumLibMatrixError("near singular covariance matrix");
      for (int32_t i = 1; i <= FNCol; ++i)
        if (w.GetElem(i) > result) result = w.GetElem(i);
      break;
    }
  }
  return result;
}

int32_t TMatrix::CalcDistMat(TDistMode Mode, TMatrix& DMat) {
  // The row count is checked first, so a DMat with the wrong number of rows gives -2 even when it
  // is not square either.
  if (DMat.NrOfRows() != FNRow) return -2;
  if (DMat.NrOfColumns() != DMat.NrOfRows()) return -1;
  for (int32_t p = 1; p <= FNRow; ++p) {
    DMat.SetElem(p, p, 0.0);
    // Each pair of rows is measured once, with p < q, and written to both halves. A user handler
    // therefore sees a pair in one order only and is not called for the diagonal.
    for (int32_t q = p + 1; q <= FNRow; ++q) {
      double sxy = 0.0, sxx = 0.0, syy = 0.0, absDiff = 0.0, sqDiff = 0.0;
      for (int32_t c = 1; c <= FNCol; ++c) {
        const double x = At(c, p), y = At(c, q);
        sxy += x * y;
        sxx += x * x;
        syy += y * y;
        absDiff += std::fabs(x - y);
        sqDiff += (x - y) * (x - y);
      }
      double d = 0.0;
      switch (Mode) {
        // Two all-zero rows have nothing in common to measure: 0.
        case TDistMode::dmJaccard: d = (sxx + syy - sxy) != 0.0 ? sxy / (sxx + syy - sxy) : 0.0; break;
        case TDistMode::dmManhattan: d = absDiff; break;
        case TDistMode::dmEuclid: d = std::sqrt(sqDiff); break;
        case TDistMode::dmEuclidSqr: d = sqDiff; break;
        case TDistMode::dmDice: d = (sxx + syy) != 0.0 ? 2.0 * sxy / (sxx + syy) : 0.0; break;
        case TDistMode::dmUserDef:
          // The handler receives d as 0 and sets it by reference; with no handler assigned the
          // distance stays 0.
          if (OnCalcDistance) OnCalcDistance(*this, p, q, d);
          break;
      }
      DMat.SetElem(p, q, d);
      DMat.SetElem(q, p, d);
    }
  }
  return 0;
}

}  // namespace qm::numeric
