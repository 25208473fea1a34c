// Golub-Reinsch singular value decomposition. The work is done on plain
// arrays indexed from 1 (a[i][j]: row i, column j of A) and copied back.
// The sweeps square the elements, so the matrix is first brought to a
// largest element near 1 by a power of two (exact, so results are unchanged
// wherever nothing overflowed) and the singular values are scaled back.
#include "numeric/svd.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "numeric/globals.h"

namespace qm::numeric {

namespace {

// Factors A into U, the singular values and the transpose of V, working on 1-based copies.
// Reflections first reduce the matrix to a diagonal w and a superdiagonal rv1, then the stored
// reflectors are multiplied out into V and U. Shifted QR sweeps finally shrink rv1 until each
// value stands alone, applying every rotation to U or V as well. These stages must run in this
// order, since each reads what the previous one left in the shared arrays.
class TGrid {
public:
  // One extra row and column make room for indices from 1. The cast comes first so that the
  // product is formed in std::size_t.
  TGrid(int rows, int cols) : fCols(cols), fData(static_cast<std::size_t>(rows + 1) * (cols + 1), 0.0) {}
  double& operator()(int i, int j) { return fData[static_cast<std::size_t>(i) * (fCols + 1) + j]; }

private:
  int fCols;
  std::vector<double> fData;
};

// A relative test: x counts as zero once adding it to anorm no longer changes the sum. With anorm
// 1, 1e-17 is negligible and 1e-10 is not.
bool Negligible(double x, double anorm) { return std::fabs(x) + anorm == anorm; }

// Square roots of sums of two squares that neither overflow nor underflow.
double Hypot(double a, double b) { return std::hypot(a, b); }

// The power of two that brings the largest element of A near 1; 1 for a
// matrix of zeros.
double NormalisingFactor(const TMatrix& A) {
  double largest = 0.0;
  for (int32_t r = 1; r <= A.NrOfRows(); ++r)
    for (int32_t c = 1; c <= A.NrOfColumns(); ++c) largest = std::max(largest, std::fabs(A.GetElem(c, r)));
  if (largest == 0.0 || !std::isfinite(largest)) return 1.0;
  int exponent = 0;
  // For a largest element of 12, frexp gives 0.75 times 2 to the 4th, so the factor is 1/16 and
  // the element becomes 0.75.
  std::frexp(largest, &exponent);
  return std::ldexp(1.0, -exponent);
}

}  // namespace

// Overwrites A with U, makes V n by n and puts the singular values into W, which are not sorted.
// False means that some value had not settled within 30 passes; the results are written all the
// same.
bool SingularValues(TMatrix& A, TMatrix& V, TVector& W) {
  const int m = A.NrOfRows(), n = A.NrOfColumns();
  TGrid a(m, n), v(n, n);
  std::vector<double> w(static_cast<std::size_t>(n) + 1, 0.0), rv1(static_cast<std::size_t>(n) + 1, 0.0);
  const double factor = NormalisingFactor(A);
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) a(i, j) = A.GetElem(j, i) * factor;

  // Householder reduction to bidiagonal form.
  double g = 0.0, scale = 0.0, anorm = 0.0;
  int l = 1;
  for (int i = 1; i <= n; ++i) {
    AdvanceProgress(false);
    l = i + 1;
    // The superdiagonal element belongs to the reflection of the previous row, so it must be saved
    // before g and scale are reset. For i = 1 it is 0, which the split search relies on.
    rv1[i] = scale * g;
    g = scale = 0.0;
    double s = 0.0;
    if (i <= m) {
      for (int k = i; k <= m; ++k) scale += std::fabs(a(k, i));
      if (scale != 0.0) {
        for (int k = i; k <= m; ++k) {
          a(k, i) /= scale;
          s += a(k, i) * a(k, i);
        }
        double f = a(i, i);
        // g needs the opposite sign to f, so that f - g adds magnitudes instead of cancelling
        // digits. A column tail of 3 and 4 has scale 7 and s = 25/49, giving g = -5/7 and w[i] =
        // -5.
        g = -SignOf(f, std::sqrt(s));
        const double h = f * g - s;
        a(i, i) = f - g;
        for (int j = l; j <= n; ++j) {
          s = 0.0;
          for (int k = i; k <= m; ++k) s += a(k, i) * a(k, j);
          f = s / h;
          for (int k = i; k <= m; ++k) a(k, j) += f * a(k, i);
        }
        for (int k = i; k <= m; ++k) a(k, i) *= scale;
      }
    }
    w[i] = scale * g;
    g = s = scale = 0.0;
    // The last column has nothing to its right, and rows beyond m do not exist when the matrix is
    // wider than tall.
    if (i <= m && i != n) {
      for (int k = l; k <= n; ++k) scale += std::fabs(a(i, k));
      if (scale != 0.0) {
        for (int k = l; k <= n; ++k) {
          a(i, k) /= scale;
          s += a(i, k) * a(i, k);
        }
        const double f = a(i, l);
        g = -SignOf(f, std::sqrt(s));
        const double h = f * g - s;
        a(i, l) = f - g;
        for (int k = l; k <= n; ++k) rv1[k] = a(i, k) / h;
        for (int j = l; j <= m; ++j) {
          s = 0.0;
          for (int k = l; k <= n; ++k) s += a(j, k) * a(i, k);
          for (int k = l; k <= n; ++k) a(j, k) += s * rv1[k];
        }
        for (int k = l; k <= n; ++k) a(i, k) *= scale;
      }
    }
    // anorm becomes the yardstick for every later Negligible test.
    anorm = MaxOf(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
  }

  // Accumulation of the right-hand transformations into V.
  for (int i = n; i >= 1; --i) {
    AdvanceProgress(false);
    if (i < n) {
      if (g != 0.0) {
        // Dividing twice avoids the product a(i, l) * g, which could underflow.
        for (int j = l; j <= n; ++j) v(j, i) = (a(i, j) / a(i, l)) / g;
        for (int j = l; j <= n; ++j) {
          double s = 0.0;
          for (int k = l; k <= n; ++k) s += a(i, k) * v(k, j);
          for (int k = l; k <= n; ++k) v(k, j) += s * v(k, i);
        }
      }
      for (int j = l; j <= n; ++j) v(i, j) = v(j, i) = 0.0;
    }
    v(i, i) = 1.0;
    // g and l are handed to the next pass, which handles row i - 1 and needs the superdiagonal
    // element and start column of this one.
    g = rv1[i];
    l = i;
  }

  // Accumulation of the left-hand transformations into U (in a).
  for (int i = std::min(m, n); i >= 1; --i) {
    AdvanceProgress(false);
    l = i + 1;
    g = w[i];
    for (int j = l; j <= n; ++j) a(i, j) = 0.0;
    if (g != 0.0) {
      g = 1.0 / g;
      for (int j = l; j <= n; ++j) {
        double s = 0.0;
        for (int k = l; k <= m; ++k) s += a(k, i) * a(k, j);
        const double f = (s / a(i, i)) * g;
        for (int k = i; k <= m; ++k) a(k, j) += f * a(k, i);
      }
      for (int j = i; j <= m; ++j) a(j, i) *= g;
    } else {
      // Without a reflection the column becomes a plain unit vector, once 1 is added below.
      for (int j = i; j <= m; ++j) a(j, i) = 0.0;
    }
    a(i, i) += 1.0;
  }

  // Diagonalisation of the bidiagonal form.
  bool converged = true;
  for (int k = n; k >= 1; --k) {
    AdvanceProgress(false);
    for (int its = 1; its <= 30; ++its) {
      bool cancel = true;
      int nm = 0;
      // Looks upwards for the start of the block that ends at k. rv1[1] is 0, so the search ends
      // at l = 1 at the latest, before w[0] would be tested.
      for (l = k; l >= 1; --l) {
        nm = l - 1;
        if (Negligible(rv1[l], anorm)) {
          cancel = false;
          break;
        }
        if (Negligible(w[nm], anorm)) break;
      }
      if (cancel) {
        // w[l-1] is negligible: rotate the super-diagonal away; rotations
        // whose f is negligible are skipped, not ended.
        double c = 0.0, s = 1.0;
        for (int i = l; i <= k; ++i) {
          const double f = s * rv1[i];
          if (Negligible(f, anorm)) continue;
          const double gg = w[i];
          double h = Hypot(f, gg);
          w[i] = h;
          h = 1.0 / h;
          c = gg * h;
          s = -f * h;
          for (int j = 1; j <= m; ++j) {
            const double y = a(j, nm), z = a(j, i);
            a(j, nm) = y * c + z * s;
            a(j, i) = z * c - y * s;
          }
        }
      }
      double z = w[k];
      if (l == k) {
        // Singular values are reported as non-negative; flipping the matching column of V keeps
        // the product unchanged.
        if (z < 0.0) {
          w[k] = -z;
          for (int j = 1; j <= n; ++j) v(j, k) = -v(j, k);
        }
        break;
      }
      if (its == 30) converged = false;
      double x = w[l];
      nm = k - 1;
      double y = w[nm];
      double gg = rv1[nm];
      double h = rv1[k];
      // The shift comes from the lower end of the block and speeds up convergence. The divisors h,
      // y and x are not zero here, because the search moved past l = k only after finding rv1[k]
      // and the w entries above it not negligible.
      double f = ((y - z) * (y + z) + (gg - h) * (gg + h)) / (2.0 * h * y);
      gg = Hypot(f, 1.0);
      f = ((x - z) * (x + z) + h * ((y / (f + SignOf(f, gg))) - h)) / x;
      double c = 1.0, s = 1.0;
      for (int j = l; j <= nm; ++j) {
        const int i = j + 1;
        gg = rv1[i];
        y = w[i];
        h = s * gg;
        gg = c * gg;
        z = Hypot(f, h);
        rv1[j] = z;
        c = f / z;
        s = h / z;
        f = x * c + gg * s;
        gg = gg * c - x * s;
        h = y * s;
        y *= c;
        for (int jj = 1; jj <= n; ++jj) {
          const double xv = v(jj, j), zv = v(jj, i);
          v(jj, j) = xv * c + zv * s;
          v(jj, i) = zv * c - xv * s;
        }
        z = Hypot(f, h);
        w[j] = z;
        // With z = 0 any rotation will do, so the previous c and s are kept.
        if (z != 0.0) {
          z = 1.0 / z;
          c = f * z;
          s = h * z;
        }
        f = c * gg + s * y;
        x = c * y - s * gg;
        for (int jj = 1; jj <= m; ++jj) {
          const double ya = a(jj, j), za = a(jj, i);
          a(jj, j) = ya * c + za * s;
          a(jj, i) = za * c - ya * s;
        }
      }
      // The sweep has overwritten rv1[l], which must be 0 again as the block starts there; for l =
      // 1 this also keeps the split search within bounds.
      rv1[l] = 0.0;
      rv1[k] = f;
      w[k] = x;
    }
  }

  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= n; ++j) A.SetElem(j, i, a(i, j));
  V.Resize(n, n);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) V.SetElem(j, i, v(i, j));
  if (n >= 1) W.Resize(n);
  // Scaling A changes only the singular values, not U or V, so dividing by the factor here is
  // enough.
  for (int i = 1; i <= n; ++i) W.SetElem(i, w[static_cast<std::size_t>(i)] / factor);
  return converged;
}

}  // namespace qm::numeric
