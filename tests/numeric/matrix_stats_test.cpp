// Matrix statistics, searching and rearranging over rectangular ranges.
#include <gtest/gtest.h>

#include <cmath>

#include "numeric/errors.h"
#include "numeric/intmatrix.h"
#include "numeric/matrix.h"
#include "tests/numeric/matrix_helpers.h"

namespace qm::numeric {
namespace {

using testing::RowsOf;
using testing::SetRows;
using TRows = testing::TRows;

// Checks statistics, searches and reordering on small matrices whose results can be worked out by
// hand. SetRows fills a matrix row by row as on paper, while the methods address cells column
// first, counted from 1. Ranges run low column, low row, high column, high row, and a 0 leaves
// that side open to the matrix edge. Sorting and mirroring move the data in place, which RowsOf
// reads back; sorts also report each exchange through OnSortExchange.
TEST(MatrixSearch, MinMaxOverTheWholeMatrix) {
  TMatrix m(nullptr);
  // 5e38 exceeds the largest single-precision value, so a minimum search starting from that limit
  // would miss it.
  SetRows(m, {{5e38, 5e38}, {5e38, 5e38}});
  double lo = 0, hi = 0;
  m.MinMax(0, 0, 0, 0, lo, hi);
  EXPECT_EQ(lo, 5e38);
  EXPECT_EQ(hi, 5e38);
  SetRows(m, {{1, -2}, {3, 4}});
  m.MinMax(2, 1, 2, 2, lo, hi);
  EXPECT_EQ(lo, -2.0);
  EXPECT_EQ(hi, 4.0);
}

TEST(MatrixSearch, FindScansColumnByColumn) {
  TMatrix m(nullptr);
  SetRows(m, {{1, 5}, {5, 9}});  // columns (1, 5) and (5, 9)
  int32_t col = -1, row = -1;
  m.Find(0, 0, 0, 0, 5.0, col, row);
  // The value 5 is at (1, 2) and (2, 1); a row-wise scan would have met the second one first.
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 2);
  // The range holds just the cell with 9, which is returned for 8: Find takes the nearest value,
  // not only an equal one.
  m.Find(2, 2, 0, 0, 8.0, col, row);
  EXPECT_EQ(col, 2);
  EXPECT_EQ(row, 2);
}

TEST(MatrixSearch, FindInSortedColumn) {
  TMatrix m(nullptr);
  SetRows(m, {{1, 9}, {3, 7}, {5, 5}, {7, 3}});
  EXPECT_EQ(m.FindInSortedColumn(1, true, 5.0), 3);
  EXPECT_EQ(m.FindInSortedColumn(1, true, 6.5), 4);
  // In the descending column 8.5 lies between 9 and 7, and the nearer 9 in row 1 wins.
  EXPECT_EQ(m.FindInSortedColumn(2, false, 8.5), 1);
  // Column 3 does not exist, and row 0 reports that.
  EXPECT_EQ(m.FindInSortedColumn(3, true, 1.0), 0);
}

TEST(MatrixStatistics, MeanVarOverARange) {
  TMatrix m(nullptr);
  SetRows(m, {{1, 2}, {3, 4}});
  double mean = 0, variance = 0;
  m.MeanVar(0, 0, 0, 0, mean, variance);
  EXPECT_DOUBLE_EQ(mean, 2.5);
  // The squared deviations 2.25, 0.25, 0.25 and 2.25 add up to 5, divided by n - 1 = 3.
  EXPECT_NEAR(variance, 5.0 / 3.0, 1e-12);
  m.MeanVar(1, 1, 1, 2, mean, variance);  // two cells: (1, 3)
  EXPECT_DOUBLE_EQ(mean, 2.0);
  EXPECT_DOUBLE_EQ(variance, 2.0);
  m.MeanVar(2, 2, 2, 2, mean, variance);
  // A single cell gives variance 0 instead of a division by n - 1 = 0.
  EXPECT_DOUBLE_EQ(variance, 0.0);
  EXPECT_DOUBLE_EQ(m.Sum(0, 0, 0, 0), 10.0);
}

TEST(MatrixStatistics, VarianceKeepsItsDigitsBesideALargeMean) {
  // A 5 x 6 block of 1e9 - 1 + 0.5 (i mod 5); numpy gives the variance 15/29.
  TMatrix m(nullptr);
  m.Resize(5, 6);
  // Each row holds deviations of -1, -0.5, 0, 0.5 and 1 in some order, with squares adding up to
  // 2.5; six rows give 15, divided by 29. Subtracting sums of squares near 1e18 would lose this,
  // as doubles are 128 apart there.
  for (int32_t i = 0; i < 30; ++i) m.SetElem(i % 5 + 1, i / 5 + 1, 1e9 - 1.0 + 0.5 * ((i + 1) % 5));
  double mean = 0, variance = 0;
  m.MeanVar(0, 0, 0, 0, mean, variance);
  EXPECT_DOUBLE_EQ(mean, 1e9);
  EXPECT_NEAR(variance, 0.5172413793103449, 1e-12);
}

TEST(MatrixStatistics, MeansAndTheirErrors) {
  TMatrix m(nullptr);
  SetRows(m, {{1, 2}, {4, 8}});
  // The product of the cells is 64, and the fourth root is taken for four cells.
  EXPECT_NEAR(m.GeometricMean(0, 0, 0, 0), std::pow(64.0, 0.25), 1e-12);
  EXPECT_NEAR(m.HarmonicMean(0, 0, 0, 0), 4.0 / (1 + 0.5 + 0.25 + 0.125), 1e-12);
  m.SetName("M");
  m.SetElem(1, 1, -1.0);
  try {
    m.GeometricMean(0, 0, 0, 0);
    FAIL();
  } catch (const ENumLibMatrixError& e) {
    EXPECT_STREQ(e.what(), "Component \"M\": negative argument passed to GeometricMean");
  }
  EXPECT_THROW(m.HarmonicMean(0, 0, 0, 0), ENumLibMatrixError);
}

TEST(MatrixStatistics, MomentsFromTwoCellsAndSampleMomentsFromFour) {
  TMatrix m(nullptr);
  SetRows(m, {{1, 3, 5}});
  double skew = -1, kurt = -1;
  m.SkewKurt(1, 1, 2, 1, skew, kurt);
  EXPECT_EQ(skew, 0.0);  // symmetric
  EXPECT_NEAR(kurt, 2.0 / 2.0 / 4.0 - 3.0, 1e-12);  // c^4 = 1 each, sd^2 = 2
  // Three cells are too few for the sample kurtosis, whose formula divides by n - 3, so both
  // results are set to 0.
  m.SkewKurtSample(1, 1, 3, 1, skew, kurt);
  EXPECT_EQ(skew, 0.0);
  EXPECT_EQ(kurt, 0.0);
}

TEST(MatrixStatistics, QuartilesAndPercentileReadRowByRow) {
  TMatrix m(nullptr);
  SetRows(m, {{4, 1}, {3, 2}});
  double q1, q2, q3;
  ASSERT_TRUE(m.Quartiles(0, 0, 0, 0, q1, q2, q3));
  // Sorted, the cells are 1, 2, 3, 4. The first quartile sits at position 0.25 (n + 1) = 1.25, a
  // quarter of the way from 1 to 2.
  EXPECT_DOUBLE_EQ(q1, 1.25);
  EXPECT_DOUBLE_EQ(q2, 2.5);
  EXPECT_DOUBLE_EQ(q3, 3.75);
  EXPECT_DOUBLE_EQ(m.Percentile(100, 0, 0, 0, 0), 4.0);
}

TEST(MatrixStatistics, Histogram) {
  TMatrix m(nullptr);
  SetRows(m, {{-1, 0.5}, {9.5, 20}});
  TIntVector histo(nullptr);
  int32_t under, over, maxCnt;
  // Bins of width 1 from 0 to 10 make ten: 0.5 falls into the first, 9.5 into the last, while -1
  // and 20 are counted outside.
  ASSERT_TRUE(m.Histogram(1, 1, 2, 2, 0.0, 10.0, 1.0, histo, under, over, maxCnt));
  EXPECT_EQ(under, 1);
  EXPECT_EQ(over, 1);
  EXPECT_EQ(histo.GetElem(1), 1);
  EXPECT_EQ(histo.GetElem(10), 1);
}

TEST(Standardizing, ColumnsAndRows) {
  TMatrix m(nullptr);
  SetRows(m, {{1, 7}, {2, 7}, {3, 7}});
  TVector means(nullptr), sds(nullptr);
  means.Resize(2);
  sds.Resize(2);
  m.StandardizeColumns(&means, &sds);
  // Column 1 has mean 2 and deviation 1. Column 2 has deviation 0, and dividing by it would be
  // 0/0.
  EXPECT_EQ(RowsOf(m), (TRows{{-1, 7}, {0, 7}, {1, 7}}));
  EXPECT_EQ(means.GetElem(1), 2.0);
  EXPECT_EQ(sds.GetElem(1), 1.0);
  EXPECT_EQ(means.GetElem(2), 7.0);
  EXPECT_EQ(sds.GetElem(2), 0.0);  // constant column left unchanged

  SetRows(m, {{1, 3}, {10, 20}});
  m.MeanCenterRows(&means);
  EXPECT_EQ(RowsOf(m), (TRows{{-1, 1}, {-5, 5}}));
  EXPECT_EQ(means.GetElem(2), 15.0);
  // Null vectors are accepted when the means and deviations are not wanted. Row 1 is (-1, 1) with
  // deviation sqrt(2), hence the values of -s and s.
  m.StandardizeRows(nullptr, nullptr);
  const double s = 1.0 / std::sqrt(2.0);
  EXPECT_NEAR(m.GetElem(1, 1), -s, 1e-12);
  EXPECT_NEAR(m.GetElem(2, 2), s, 1e-12);
  SetRows(m, {{1, 2}, {3, 6}});
  m.MeanCenterColumns(nullptr);
  EXPECT_EQ(RowsOf(m), (TRows{{-1, -2}, {1, 2}}));
}

// One sorting case; a lowCol or highCol of 0 leaves that side of the column range open.
struct TSortRowsCase {
  const char* name;
  int32_t keyColumn, lowCol, highCol;
  bool ascending;
  TRows before, after;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes.
void PrintTo(const TSortRowsCase& c, std::ostream* os) { *os << c.name; }

class SortRowsTest : public ::testing::TestWithParam<TSortRowsCase> {};

TEST_P(SortRowsTest, ReordersRowsByTheKeyColumn) {
  const TSortRowsCase& c = GetParam();
  TMatrix m(nullptr);
  SetRows(m, c.before);
  int exchanges = 0;
  m.OnSortExchange = [&](TComponent&, uint8_t what, int32_t, int32_t, int32_t first, int32_t last) {
    // Code 2 marks a row exchange, and the last two arguments give the moved columns with open
    // bounds already resolved, so a 0 arrives as 1 or as the column count.
    EXPECT_EQ(what, 2);
    EXPECT_EQ(first, std::max(c.lowCol, 1));
    EXPECT_EQ(last, c.highCol == 0 ? m.NrOfColumns() : c.highCol);
    ++exchanges;
  };
  m.SortRows(c.keyColumn, c.ascending, c.lowCol, 0, c.highCol, 0);
  EXPECT_EQ(RowsOf(m), c.after);
  // Without this, the expectations inside the callback would pass unnoticed if it never ran.
  EXPECT_GT(exchanges, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortRowsTest,
    ::testing::Values(TSortRowsCase{"ascending", 1, 0, 0, true, {{3, 10}, {1, 20}, {2, 30}}, {{1, 20}, {2, 30}, {3, 10}}},
                      TSortRowsCase{"descending", 2, 0, 0, false, {{3, 10}, {1, 20}, {2, 30}}, {{2, 30}, {1, 20}, {3, 10}}},
                      // the key column 3 lies outside the moved columns and travels along
                      TSortRowsCase{"key_outside_block", 3, 1, 2, true,
                                    {{1, 1, 9}, {2, 2, 8}, {3, 3, 7}},
                                    {{3, 3, 7}, {2, 2, 8}, {1, 1, 9}}}));

TEST(Rearranging, SortColsMirrorsAndExchanges) {
  TMatrix m(nullptr);
  SetRows(m, {{3, 1, 2}, {30, 10, 20}});
  int exchanges = 0;
  m.OnSortExchange = [&](TComponent&, uint8_t what, int32_t, int32_t, int32_t, int32_t) {
    // Code 1 marks a column exchange.
    EXPECT_EQ(what, 1);
    ++exchanges;
  };
  m.SortCols(1, true, 0, 0, 0, 0);
  EXPECT_EQ(RowsOf(m), (TRows{{1, 2, 3}, {10, 20, 30}}));
  EXPECT_GT(exchanges, 0);
  m.MirrorColumns();
  EXPECT_EQ(RowsOf(m), (TRows{{3, 2, 1}, {30, 20, 10}}));
  m.MirrorRows();
  EXPECT_EQ(RowsOf(m), (TRows{{30, 20, 10}, {3, 2, 1}}));
  // Swapping the outer columns and then the two rows undoes both mirrorings.
  m.ExchangeColumns(1, 3);
  m.ExchangeRows(1, 2);
  EXPECT_EQ(RowsOf(m), (TRows{{1, 2, 3}, {10, 20, 30}}));
  m.ExchangeColumns(1, 4);  // outside: nothing happens
  m.ExchangeRows(0, 1);
  // A key column outside the matrix leaves the rows as they are.
  m.SortRows(9, true, 0, 0, 0, 0);
  EXPECT_EQ(RowsOf(m), (TRows{{1, 2, 3}, {10, 20, 30}}));
}

TEST(MatrixStatistics, EmptyMatricesGiveZeros) {
  TMatrix m(nullptr);
  // With no columns there are no cells, although three rows remain.
  m.Resize(0, 3);
  double mean = -1, variance = -1, q1, q2, q3;
  m.MeanVar(1, 1, 1, 1, mean, variance);
  EXPECT_EQ(mean, 0.0);
  EXPECT_EQ(m.Sum(0, 0, 0, 0), 0.0);
  // An empty dense matrix counts as success with zero quartiles, whereas the sparse form returns
  // false.
  EXPECT_TRUE(m.Quartiles(0, 0, 0, 0, q1, q2, q3));
  EXPECT_EQ(q2, 0.0);
  int32_t col = -1, row = -1;
  m.Find(0, 0, 0, 0, 1.0, col, row);
  EXPECT_EQ(col, 0);
  // The last two calls only have to return without touching a cell.
  m.SortRows(1, true, 0, 0, 0, 0);
  m.MirrorColumns();
}

}  // namespace
}  // namespace qm::numeric
