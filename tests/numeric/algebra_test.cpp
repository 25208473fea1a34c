// TMatrix algebra checked on small matrices worked by hand: products,
// transpose, trace, correlation, LU, determinant, inverse, norms, singular
// values and distance matrices.
#include <gtest/gtest.h>

#include <cmath>

#include "numeric/errors.h"
#include "numeric/intmatrix.h"
#include "numeric/matrix.h"
#include "numeric/svd.h"
#include "tests/numeric/matrix_helpers.h"

namespace qm::numeric {
namespace {

using testing::RowsOf;
using testing::SetRows;
using TRows = testing::TRows;

// The ASSERT checks return from this helper alone, so a calling test runs on after a shape
// mismatch; they also keep the indexing below within both tables. The tolerance is absolute, so
// callers with very large or very small elements have to scale it themselves.
void ExpectNear(const TRows& actual, const TRows& expected, double tolerance = 1e-12) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t r = 0; r < actual.size(); ++r) {
    ASSERT_EQ(actual[r].size(), expected[r].size());
    for (std::size_t c = 0; c < actual[r].size(); ++c)
      EXPECT_NEAR(actual[r][c], expected[r][c], tolerance) << "row " << r + 1 << " column " << c + 1;
  }
}

TEST(Products, MultiplyChecksTheShapes) {
  TMatrix a(nullptr), b(nullptr), res(nullptr);
  SetRows(a, {{1, 2, 3}, {4, 5, 6}});
  // SetRows takes one inner list per row, while Resize and GetElem take the column first. The 3
  // columns of a need 3 rows in b, so this b with 2 rows has to be refused.
  SetRows(b, {{1, 0, 0, 1}, {0, 1, 0, 1}});  // 4 columns, 2 rows
  res.Resize(4, 2);
  EXPECT_FALSE(a.Multiply(&b, &res));
  SetRows(b, {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
  // The operands now fit, but the product has 4 columns and 2 rows. Multiply refuses a result of
  // another shape and does not resize it, so callers size it beforehand.
  res.Resize(3, 2);
  EXPECT_FALSE(a.Multiply(&b, &res));
  res.Resize(4, 2);
  ASSERT_TRUE(a.Multiply(&b, &res));
  // The last column of b is all ones and therefore adds up each row of a: 1 + 2 + 3 = 6 and 4 + 5
  // + 6 = 15.
  EXPECT_EQ(RowsOf(res), (TRows{{1, 2, 3, 6}, {4, 5, 6, 15}}));
  EXPECT_FALSE(a.Multiply(nullptr, &res));
}

TEST(Products, AResultThatIsAnOperandGetsTheRightValues) {
  TMatrix a(nullptr), b(nullptr);
  SetRows(a, {{1, 2}, {3, 4}});
  SetRows(b, {{0, 1}, {1, 0}});
  // The result is also the left operand. Writing into it while it is still being read would spoil
  // row 1: the first element becomes 1*0 + 2*1 = 2, and the second would then be 2*1 + 2*0 = 2
  // where 1 is right.
  ASSERT_TRUE(a.Multiply(&b, &a));
  EXPECT_EQ(RowsOf(a), (TRows{{2, 1}, {4, 3}}));
}

TEST(Products, TransposeAndMultiply) {
  TMatrix a(nullptr), b(nullptr), res(nullptr);
  SetRows(a, {{1, 2}, {3, 4}, {5, 6}});  // 2 x 3
  SetRows(b, {{1}, {1}, {1}});
  res.Resize(1, 2);
  // The transpose of a has 3 columns, matching the 3 rows of b. A column of ones adds up the
  // columns of a: 1 + 3 + 5 = 9 and 2 + 4 + 6 = 12.
  ASSERT_TRUE(a.TransposeAndMultiply(&b, &res));
  EXPECT_EQ(RowsOf(res), (TRows{{9}, {12}}));
  TVector vb(nullptr), vres(nullptr);
  vb.Resize(3);
  vb.Fill(2.0);
  vres.Resize(2);
  // The vector form gives the same sums doubled. Its result needs one element for each column of
  // a, so 2 is accepted and 3 is refused below.
  ASSERT_TRUE(a.TransposeAndMultiply(&vb, &vres));
  EXPECT_EQ(vres.GetElem(1), 18.0);
  EXPECT_EQ(vres.GetElem(2), 24.0);
  vres.Resize(3);
  EXPECT_FALSE(a.TransposeAndMultiply(&vb, &vres));
}

TEST(Products, IntegerTwinsWrapAround) {
  TIntMatrix a(nullptr), b(nullptr), res(nullptr);
  a.Resize(1, 1);
  a.SetElem(1, 1, 65536);
  b.Resize(1, 1);
  b.SetElem(1, 1, 65537);
  res.Resize(1, 1);
  ASSERT_TRUE(a.Multiply(&b, &res));
  EXPECT_EQ(res.GetElem(1, 1), 65536);  // 2^32 + 2^16 wraps to 2^16
  TIntMatrix sparse(nullptr, CreateSparse, 4);
  // The one stored element would be enough for a 1 by 1 product, yet a matrix built with
  // CreateSparse has to be refused as the left operand.
  sparse.SetElem(1, 1, 2);
  EXPECT_FALSE(sparse.Multiply(&b, &res));
}

TEST(Shape, TransposeMovesEachElement) {
  TMatrix a(nullptr);
  SetRows(a, {{1, 2, 3}, {4, 5, 6}});
  ASSERT_TRUE(a.Transpose());
  EXPECT_EQ(a.NrOfColumns(), 2);
  EXPECT_EQ(a.NrOfRows(), 3);
  EXPECT_EQ(RowsOf(a), (TRows{{1, 4}, {2, 5}, {3, 6}}));
}

TEST(Shape, TraceOfSquareMatricesOnly) {
  TMatrix a(nullptr);
  SetRows(a, {{1, 2}, {3, 4}});
  EXPECT_EQ(a.Trace(), 5.0);
  SetRows(a, {{1, 2, 3}, {4, 5, 6}});
  // A matrix that is not square gives 0 and raises nothing, so a caller cannot tell this from a
  // true trace of zero without comparing the counts.
  EXPECT_EQ(a.Trace(), 0.0);
}

TEST(Correlation, OfTheElementsAsPairs) {
  TMatrix x(nullptr), y(nullptr);
  SetRows(x, {{1, 2}, {3, 4}});
  SetRows(y, {{2, 4}, {6, 8}});
  // Elements at the same place form the pairs (1,2), (2,4), (3,6), (4,8), which lie on a rising
  // line. The order of y is reversed next, which turns the line round and gives -1.
  EXPECT_NEAR(x.Correlate(y), 1.0, 1e-12);
  SetRows(y, {{8, 6}, {4, 2}});
  EXPECT_NEAR(x.Correlate(y), -1.0, 1e-12);
  SetRows(x, {{1, 2}});
  SetRows(y, {{3, 4}});
  // Two pairs lie on a line whatever their values, and the expected answer is 0, not 1. Unequal
  // shapes, tried next, raise an exception instead.
  EXPECT_EQ(x.Correlate(y), 0.0);
  y.Resize(3, 1);
  EXPECT_THROW(x.Correlate(y), ENumLibMatrixError);
}

struct TCorrelationCase {
  const char* name;
  TRows x, y;
  double r;  // exact values worked in rational arithmetic, then rounded
};

TEST(Correlation, KeepsItsDigitsBesideALargeMean) {
  // The first case by hand: the means are 2.5 and 2.75, the sum of products about them is 5.5 and
  // the sums of squares are 5 and 8.75, so r = 5.5 / sqrt(43.75) = 0.8315. Near 1e9 the squares
  // are near 1e18, where neighbouring doubles lie 128 apart, so sums of raw squares lose such
  // small differences. A constant matrix has no spread to divide by and must give 0.
  const TCorrelationCase cases[] = {
      {"small", {{1, 2}, {3, 4}}, {{1, 3}, {2, 5}}, 0.83152184062029990},
      // The same pairs moved by 1e9: one-pass sums of squares gave 0.
      {"shifted by 1e9",
       {{1000000001, 1000000002}, {1000000003, 1000000004}},
       {{1000000001, 1000000003}, {1000000002, 1000000005}},
       0.83152184062029990},
      {"tenths at 1e9",
       {{1000000000.1, 1000000000.2, 1000000000.3}, {1000000000.4, 1000000000.5, 1000000000.6}},
       {{1000000000.3, 1000000000.1, 1000000000.4}, {1000000000.6, 1000000000.5, 1000000000.9}},
       0.86070689517902204},
      {"falling at 1e9",
       {{1e9, 1000000000.5}, {1000000001, 1000000001.5}},
       {{-1e9, -1000000000.25}, {-1000000001, -1000000001}},
       -0.93933643662772424},
      {"constant at 1e9", {{1000000000.5, 1000000000.5}, {1000000000.5, 1000000000.5}}, {{1, 2}, {3, 4}}, 0.0},
      {"all zero", {{0, 0}, {0, 0}}, {{1, 2}, {3, 4}}, 0.0},
  };
  for (const TCorrelationCase& c : cases) {
    TMatrix x(nullptr), y(nullptr);
    SetRows(x, c.x);
    SetRows(y, c.y);
    EXPECT_NEAR(x.Correlate(y), c.r, 1e-12) << c.name;
  }
}

TEST(Decomposition, LTimesUGivesThePermutedMatrix) {
  TMatrix a(nullptr), l(nullptr), u(nullptr), product(nullptr);
  const TRows rows = {{2, 1, 1}, {4, -6, 0}, {-2, 7, 2}};
  SetRows(a, rows);
  ASSERT_TRUE(a.LUdecomposition(l, u));
  product.Resize(3, 3);
  ASSERT_TRUE(l.Multiply(&u, &product));
  // Every row of the product is a row of A, each once.
  TRows got = RowsOf(product);
  TRows want = rows;
  // Row exchanges during the factorisation leave the product's rows in an order this test does not
  // fix, so both sides are sorted. The first elements -2, 2 and 4 differ widely, so rounding
  // cannot change the sorted order.
  std::sort(got.begin(), got.end());
  std::sort(want.begin(), want.end());
  ExpectNear(got, want);
  // With the column given first, (j, i) for j > i lies above the diagonal and (i, j) below it. L
  // must be lower triangular with a diagonal of ones, U upper triangular, and the zeros are
  // compared exactly.
  for (int32_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(l.GetElem(i, i), 1.0);
    for (int32_t j = i + 1; j <= 3; ++j) {
      EXPECT_EQ(l.GetElem(j, i), 0.0);
      EXPECT_EQ(u.GetElem(i, j), 0.0);
    }
  }
}

TEST(Decomposition, RefusesNonSquareAndSingularMatrices) {
  TMatrix a(nullptr), l(nullptr), u(nullptr);
  SetRows(a, {{1, 2, 3}, {4, 5, 6}});
  EXPECT_FALSE(a.LUdecomposition(l, u));
  // LUSign is read apart from the matrix and must be 1 after a refusal.
  EXPECT_EQ(LUSign, 1);
  // The zero row makes the factorisation fail, but l and u still get defined contents: l is all
  // zeros and u is a copy of a.
  SetRows(a, {{1, 2}, {0, 0}});
  EXPECT_FALSE(a.LUdecomposition(l, u));
  EXPECT_EQ(RowsOf(l), (TRows{{0, 0}, {0, 0}}));
  EXPECT_EQ(RowsOf(u), (TRows{{1, 2}, {0, 0}}));
}

TEST(Decomposition, Determinant) {
  struct TCase {
    TRows rows;
    double determinant;
  };
  // The first case has a zero in the first pivot place, so a row exchange is needed and its change
  // of sign shows in the -1. The 3 by 3 case is 2*(-12) - 1*8 + 1*(28 - 12) = -16. A matrix that
  // is not square gives 0, the same answer as a singular one.
  const TCase cases[] = {
      {{{0, 1}, {1, 0}}, -1.0},
      {{{1, 2}, {0, 0}}, 0.0},
      {{{1, 2}, {2, 4}}, 0.0},
      {{{2, 1, 1}, {4, -6, 0}, {-2, 7, 2}}, -16.0},
      {{{1, 2, 3}}, 0.0},
      {{{7}}, 7.0},
  };
  for (const TCase& c : cases) {
    TMatrix a(nullptr);
    SetRows(a, c.rows);
    EXPECT_NEAR(a.Determinant(), c.determinant, 1e-12);
  }
}

TEST(Inverse, OfAKnownMatrix) {
  TMatrix a(nullptr);
  SetRows(a, {{4, 7}, {2, 6}});
  // The determinant is 4*6 - 7*2 = 10, so the inverse is (6, -7; -2, 4) / 10. Invert replaces the
  // matrix by its inverse.
  ASSERT_TRUE(a.Invert());
  ExpectNear(RowsOf(a), {{0.6, -0.7}, {-0.2, 0.4}});
}

TEST(Inverse, TimesTheMatrixIsTheIdentity) {
  const TRows rows = {{2, 1, 1, 0}, {4, -6, 0, 1}, {-2, 7, 2, 3}, {1, 1, 1, 1}};
  TMatrix a(nullptr), inverse(nullptr), product(nullptr);
  SetRows(a, rows);
  // Invert works in place, so the original is kept in a second matrix for the product.
  SetRows(inverse, rows);
  ASSERT_TRUE(inverse.Invert());
  product.Resize(4, 4);
  ASSERT_TRUE(inverse.Multiply(&a, &product));
  ExpectNear(RowsOf(product), {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, 1e-12);
}

TEST(Inverse, FailureLeavesTheMatrixAsItWas) {
  const TRows cases[] = {
      {{1, 2, 3}, {4, 5, 6}},  // not square
      {{1, 2}, {0, 0}},        // a zero row
      {{1, 2}, {2, 4}},        // singular: the factorisation meets a zero pivot
  };
  for (const TRows& rows : cases) {
    TMatrix a(nullptr);
    SetRows(a, rows);
    int changes = 0;
    // OnChange counts the change notices. A refused inversion must send none, besides leaving the
    // elements exactly equal to what they were.
    a.OnChange = [&](TComponent&) { ++changes; };
    EXPECT_FALSE(a.Invert());
    EXPECT_EQ(RowsOf(a), rows);
    EXPECT_EQ(changes, 0);
  }
  TMatrix empty(nullptr);
  empty.Resize(0, 0);
  EXPECT_FALSE(empty.Invert());
}

TEST(Norms, OfAKnownMatrix) {
  TMatrix a(nullptr);
  SetRows(a, {{1, -2}, {3, 4}});
  // Column sums of absolute values are 4 and 6, row sums 3 and 7, and the larger one counts. The
  // squares add up to 30. The transpose times the matrix is (10, 10; 10, 20), whose larger
  // eigenvalue is 15 + sqrt(125); its root is the spectral norm.
  EXPECT_DOUBLE_EQ(a.Norm(TNormType::ntColwise), 6.0);
  EXPECT_DOUBLE_EQ(a.Norm(TNormType::ntRowwise), 7.0);
  EXPECT_DOUBLE_EQ(a.Norm(TNormType::ntFrobenius), std::sqrt(30.0));
  EXPECT_NEAR(a.Norm(TNormType::ntSpectral), std::sqrt(15.0 + std::sqrt(125.0)), 1e-12);
  // SingularValues overwrites its first argument, so it matters that asking for a norm leaves the
  // matrix itself unchanged.
  EXPECT_EQ(RowsOf(a), (TRows{{1, -2}, {3, 4}}));
}

// The same matrix scaled far up and far down: the norm scales with it,
// with no overflow of the squares near 1e155 nor underflow near 1e-170.
TEST(Norms, FrobeniusScalesWithTheEntries) {
  for (const double scale : {1e155, 1e300, 1e-170, 1e-300}) {
    TMatrix a(nullptr);
    SetRows(a, {{1 * scale, -2 * scale}, {3 * scale, 4 * scale}});
    // Dividing by the scale first turns the absolute tolerance into a relative one. Without it the
    // check would pass on anything at 1e-300 and ask too much at 1e300.
    EXPECT_NEAR(a.Norm(TNormType::ntFrobenius) / scale, std::sqrt(30.0), 1e-12) << scale;
  }
  TMatrix zero(nullptr);
  SetRows(zero, {{0, 0}, {0, 0}});
  // There is no largest element to scale by here, and the result must be 0, not the NaN of 0 / 0.
  EXPECT_EQ(zero.Norm(TNormType::ntFrobenius), 0.0);
}

TEST(SingularValues, ReconstructTheMatrix) {
  const TRows shapes[] = {
      {{3, 2, 2}, {2, 3, -2}},                 // wider than tall
      {{1, 2}, {3, 4}, {5, 6}, {7, 8}},        // taller than wide
      {{1, 2}, {2, 4}},                        // singular
  };
  for (const TRows& rows : shapes) {
    TMatrix u(nullptr), v(nullptr);
    TVector w(nullptr);
    SetRows(u, rows);
    // u goes in holding the matrix and comes out holding the left factor in the same shape, which
    // is why the later comparison uses rows. The call gives v and w their sizes; w has one value
    // per column even if there are fewer rows.
    ASSERT_TRUE(SingularValues(u, v, w));
    const int32_t m = u.NrOfRows(), n = u.NrOfColumns();
    ASSERT_EQ(v.NrOfColumns(), n);
    ASSERT_EQ(w.NrOfElem(), n);
    for (int32_t i = 1; i <= m; ++i)
      for (int32_t j = 1; j <= n; ++j) {
        double sum = 0.0;
        // Element (row i, column j) is the sum over k of U(i,k) * w(k) * V(j,k). GetElem takes the
        // column first, so k stands in front in both factors.
        for (int32_t k = 1; k <= n; ++k) sum += u.GetElem(k, i) * w.GetElem(k) * v.GetElem(k, j);
        EXPECT_NEAR(sum, rows[i - 1][j - 1], 1e-12);
      }
    for (int32_t k = 1; k <= n; ++k) EXPECT_GE(w.GetElem(k), 0.0);
  }
}

TEST(SingularValues, OfAKnownMatrix) {
  // ((3, 2, 2), (2, 3, -2)) has the singular values 5 and 3 (and 0).
  TMatrix u(nullptr), v(nullptr);
  TVector w(nullptr);
  SetRows(u, {{3, 2, 2}, {2, 3, -2}});
  ASSERT_TRUE(SingularValues(u, v, w));
  std::vector<double> values = {w.GetElem(1), w.GetElem(2), w.GetElem(3)};
  // No order of the singular values is promised here, hence the sort. The matrix times its
  // transpose is (17, 8; 8, 17) with eigenvalues 25 and 9, giving 5 and 3; the third column adds
  // the 0.
  std::sort(values.begin(), values.end());
  EXPECT_NEAR(values[0], 0.0, 1e-12);
  EXPECT_NEAR(values[1], 3.0, 1e-12);
  EXPECT_NEAR(values[2], 5.0, 1e-12);
}

// Well-conditioned matrices of very large or very small elements; numpy
// gives the same singular values, inverses and determinants.
TEST(SingularValues, OfScaledMatricesNeitherOverflowNorUnderflow) {
  // At 1e155 the square of 3 * scale is 9e310, beyond the largest double, and at 1e-160 squares
  // fall below the normal range. Squaring unscaled elements would thus fail at all four scales.
  for (double scale : {1e155, 1e-160, 1e300, 1e-300}) {
    TMatrix u(nullptr), v(nullptr);
    TVector w(nullptr);
    SetRows(u, {{3 * scale, 2 * scale, 2 * scale}, {2 * scale, 3 * scale, -2 * scale}});
    ASSERT_TRUE(SingularValues(u, v, w));
    std::vector<double> values = {w.GetElem(1), w.GetElem(2), w.GetElem(3)};
    std::sort(values.begin(), values.end());
    EXPECT_NEAR(values[0] / scale, 0.0, 1e-12) << scale;
    EXPECT_NEAR(values[1] / scale, 3.0, 1e-12) << scale;
    EXPECT_NEAR(values[2] / scale, 5.0, 1e-12) << scale;
  }
  TMatrix a(nullptr);
  SetRows(a, {{1e155, -2e155}, {3e155, 4e155}});
  EXPECT_NEAR(a.Norm(TNormType::ntSpectral) / 1e155, std::sqrt(15.0 + std::sqrt(125.0)), 1e-12);
}

TEST(Decomposition, PivotsAreJudgedAgainstTheMatrixScale) {
  // This is the well-conditioned matrix with determinant 10 from the inverse test, scaled. A fixed
  // smallest pivot would take its elements near 1e-200 for zeros, so the threshold has to follow
  // the size of the elements. The inverse grows as 1 / scale, and so does the tolerance.
  for (double scale : {1e-200, 1e-120, 1e200}) {
    TMatrix a(nullptr), l(nullptr), u(nullptr);
    SetRows(a, {{4 * scale, 7 * scale}, {2 * scale, 6 * scale}});
    EXPECT_TRUE(a.LUdecomposition(l, u)) << scale;
    ASSERT_TRUE(a.Invert()) << scale;
    ExpectNear(RowsOf(a), {{0.6 / scale, -0.7 / scale}, {-0.2 / scale, 0.4 / scale}}, 1e-12 / scale);
  }
  TMatrix b(nullptr);
  // This is the matrix of determinant -16 times 1e-102. Three factors of the scale give -16e-306 =
  // -1.6e-305, still within the normal range of a double.
  SetRows(b, {{2e-102, 1e-102, 1e-102}, {4e-102, -6e-102, 0}, {-2e-102, 7e-102, 2e-102}});
  EXPECT_NEAR(b.Determinant() / 1e-305, -1.6, 1e-12);
  SetRows(b, {{1e-200, 2e-200}, {2e-200, 4e-200}});  // singular at any scale
  EXPECT_EQ(b.Determinant(), 0.0);
  EXPECT_FALSE(b.Invert());
}

TEST(Distances, BetweenRows) {
  TMatrix a(nullptr), d(nullptr);
  SetRows(a, {{0, 0}, {3, 4}});
  d.Resize(2, 2);
  // The fill value -1 is no possible distance here, so the comparison shows that the diagonal and
  // both halves are all written.
  d.Fill(-1.0);
  struct TCase {
    TDistMode mode;
    double distance;
  };
  // Rows (0,0) and (3,4) give 3 + 4 = 7, sqrt(25) = 5 and 25. Their product sum is 0, so the
  // Jaccard and Dice values are 0.
  const TCase cases[] = {{TDistMode::dmManhattan, 7.0},
                         {TDistMode::dmEuclid, 5.0},
                         {TDistMode::dmEuclidSqr, 25.0},
                         {TDistMode::dmJaccard, 0.0},
                         {TDistMode::dmDice, 0.0}};
  for (const TCase& c : cases) {
    ASSERT_EQ(a.CalcDistMat(c.mode, d), 0);
    // The diagonal is expected to be 0 in every mode. For Jaccard and Dice that differs from the
    // formula, which would give 1 for row (3,4) against itself.
    EXPECT_EQ(RowsOf(d), (TRows{{0, c.distance}, {c.distance, 0}})) << DistModeName(c.mode);
  }
  SetRows(a, {{1, 1}, {1, 0}});
  ASSERT_EQ(a.CalcDistMat(TDistMode::dmJaccard, d), 0);
  // Rows (1,1) and (1,0) have the product sum 1 and the square sums 2 and 1. Jaccard is 1 / (2 + 1
  // - 1) = 0.5 and Dice 2*1 / (2 + 1) = 2/3, so these two modes grow with likeness, unlike the
  // others.
  EXPECT_DOUBLE_EQ(d.GetElem(1, 2), 1.0 / (2 + 1 - 1));
  ASSERT_EQ(a.CalcDistMat(TDistMode::dmDice, d), 0);
  EXPECT_DOUBLE_EQ(d.GetElem(1, 2), 2.0 / 3.0);
}

TEST(Distances, AllZeroRowsHaveNoSimilarityToDivideBy) {
  TMatrix a(nullptr), d(nullptr);
  SetRows(a, {{0, 0}, {0, 0}});
  d.Resize(2, 2);
  // Both formulas would divide 0 by 0 for these rows; the cell must hold 0 and not a NaN.
  ASSERT_EQ(a.CalcDistMat(TDistMode::dmJaccard, d), 0);
  EXPECT_EQ(d.GetElem(1, 2), 0.0);
  ASSERT_EQ(a.CalcDistMat(TDistMode::dmDice, d), 0);
  EXPECT_EQ(d.GetElem(1, 2), 0.0);
}

TEST(Distances, UserDefinedAndWrongShapes) {
  TMatrix a(nullptr), d(nullptr);
  SetRows(a, {{0, 0}, {3, 4}});
  d.Resize(2, 2);
  a.OnCalcDistance = [](TComponent&, int32_t row1, int32_t row2, double& distance) { distance = row1 * 10 + row2; };
  ASSERT_EQ(a.CalcDistMat(TDistMode::dmUserDef, d), 0);
  // Column 2, row 1 holds 12 = 1 * 10 + 2, so the callback got the lower row number first; the
  // other order would give 21.
  EXPECT_EQ(d.GetElem(2, 1), 12.0);
  d.Resize(3, 3);
  // The matrix has 2 rows, so d must be 2 by 2. A wrong number of rows in d gives -2, also when
  // the columns are wrong too; wrong columns alone give -1. Success is 0, so the result must not
  // be read as a boolean.
  EXPECT_EQ(a.CalcDistMat(TDistMode::dmEuclid, d), -2);
  d.Resize(3, 2);
  EXPECT_EQ(a.CalcDistMat(TDistMode::dmEuclid, d), -1);
  d.Resize(2, 3);
  EXPECT_EQ(a.CalcDistMat(TDistMode::dmEuclid, d), -2);
  EXPECT_EQ(DistModeName(TDistMode::dmEuclidSqr), "squared Euclidean");
}

}  // namespace
}  // namespace qm::numeric
