// TIntMatrix in both storage forms: the sparse list against a dense
// reference, conversions between the forms, and the operations whose
// sparse behaviour differs.
#include <gtest/gtest.h>

#include <random>

#include "numeric/intmatrix.h"
#include "tests/numeric/matrix_helpers.h"

namespace qm::numeric {
namespace {

// Checks the sparse form of TIntMatrix, in which written cells are kept as a list of column, row
// and value entries and other cells read as zero. Tests write cells through SetElem, run one
// operation, then compare single cells, the extents or the whole list. Entries flattens that list
// to tuples, so one comparison covers content, count and order. Cells are addressed column first,
// counted from 1, and a range of four zeros means the whole matrix.
std::vector<std::tuple<int32_t, int32_t, int32_t>> Entries(const TIntMatrix& m) {
  std::vector<std::tuple<int32_t, int32_t, int32_t>> out;
  for (const TSpMatElemInt& e : m.SparseElements()) out.emplace_back(e.colidx, e.rowidx, e.value);
  return out;
}

TEST(SparseMatrix, StartsEmpty) {
  TIntMatrix m(nullptr, CreateSparse, 0);
  EXPECT_TRUE(m.IsSparse());
  // The increment of 0 given to the constructor reads back as 1.
  EXPECT_EQ(m.AllocBy(), 1);
  EXPECT_EQ(m.NrOfColumns(), 0);
  EXPECT_EQ(m.NrOfRows(), 0);
  EXPECT_EQ(m.GetElem(1, 1), 0);
  // With nothing stored the low bound exceeds the high one, so a loop from low to high runs zero
  // times.
  EXPECT_EQ(m.SparseLowCol(), INT32_MAX);
  EXPECT_EQ(m.SparseHighCol(), 1);
}

TEST(SparseMatrix, GrowsToIncludeWhatIsWritten) {
  TIntMatrix m(nullptr, CreateSparse, 2);
  int changes = 0;
  m.OnChange = [&](TComponent&) { ++changes; };
  m.SetElem(5, 7, 3);
  EXPECT_EQ(m.NrOfColumns(), 5);
  EXPECT_EQ(m.NrOfRows(), 7);
  EXPECT_EQ(m.GetElem(5, 7), 3);
  EXPECT_EQ(m.GetElem(4, 7), 0);
  m.SetElem(2, 2, 9);
  EXPECT_EQ(m.NrOfColumns(), 5);
  m.SetElem(0, 2, 1);  // refused
  // Only the accepted writes to (5, 7) and (2, 2) notify; the refused one at column 0 does not.
  EXPECT_EQ(changes, 2);
  m.SetElem(2, 2, 0);  // stored zeros stay stored
  EXPECT_EQ(m.SparseNumElem(), 2);
  // The list is ordered by column, so the entry at column 2 comes first although it was written
  // later.
  EXPECT_EQ(Entries(m), (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{2, 2, 0}, {5, 7, 3}}));
}

TEST(SparseMatrix, ResizeTrimsAndKeepsTheCountsItSets) {
  TIntMatrix m(nullptr, CreateSparse, 4);
  m.SetElem(5, 7, 3);
  m.SetElem(2, 2, 9);
  EXPECT_TRUE(m.Resize(10, 10));
  EXPECT_EQ(m.NrOfColumns(), 10);
  m.SetElem(1, 1, 4);
  EXPECT_EQ(m.NrOfColumns(), 10);  // a later insertion does not undo the resize
  // Cutting to 4 columns drops the entry at (5, 7) and leaves (2, 2) and (1, 1), hence the count
  // of 2.
  EXPECT_TRUE(m.Resize(4, 7));
  EXPECT_EQ(m.GetElem(5, 7), 0);
  EXPECT_EQ(m.SparseNumElem(), 2);
  EXPECT_EQ(m.GetElem(2, 2), 9);
}

TEST(SparseMatrix, AgreesWithADenseReference) {
  std::mt19937 random(42);
  std::uniform_int_distribution<int32_t> index(1, 9), value(-50, 50);
  TIntMatrix sparse(nullptr, CreateSparse, 3);
  TIntMatrix dense(nullptr);
  dense.Resize(9, 9);
  // Sixty writes to 81 cells under a fixed seed: repeated indices also exercise overwriting, and
  // each run sees the same sequence.
  for (int i = 0; i < 60; ++i) {
    const int32_t c = index(random), r = index(random), v = value(random);
    sparse.SetElem(c, r, v);
    dense.SetElem(c, r, v);
  }
  for (int32_t c = 1; c <= 9; ++c)
    for (int32_t r = 1; r <= 9; ++r) ASSERT_EQ(sparse.GetElem(c, r), dense.GetElem(c, r)) << c << "," << r;
  const auto& entries = sparse.SparseElements();
  // The strict comparison also rules out two entries for the same cell.
  for (std::size_t i = 1; i < entries.size(); ++i)
    EXPECT_TRUE(entries[i - 1].colidx < entries[i].colidx ||
                (entries[i - 1].colidx == entries[i].colidx && entries[i - 1].rowidx < entries[i].rowidx));

  double sparseMean, sparseVar, denseMean, denseVar;
  // The sparse extents follow the highest indices written, which may be below 9. MeanVar counts
  // unstored zeros, so both forms need the same 81 cells.
  sparse.Resize(9, 9);
  sparse.MeanVar(0, 0, 0, 0, sparseMean, sparseVar);
  dense.MeanVar(0, 0, 0, 0, denseMean, denseVar);
  EXPECT_DOUBLE_EQ(sparseMean, denseMean);
  EXPECT_DOUBLE_EQ(sparseVar, denseVar);
  EXPECT_EQ(sparse.Sum(2, 2, 6, 6), dense.Sum(2, 2, 6, 6));

  TIntMatrix transposedSparse(nullptr, CreateSparse, 3), transposedDense(nullptr);
  // Transposing clones leaves the originals intact for the checksum comparison below.
  transposedSparse.Clone(&sparse);
  transposedDense.Clone(&dense);
  ASSERT_TRUE(transposedSparse.Transpose());
  ASSERT_TRUE(transposedDense.Transpose());
  for (int32_t c = 1; c <= 9; ++c)
    for (int32_t r = 1; r <= 9; ++r) ASSERT_EQ(transposedSparse.GetElem(c, r), transposedDense.GetElem(c, r));

  sparse.SparseToArray();
  EXPECT_FALSE(sparse.IsSparse());
  EXPECT_EQ(sparse.CRCofData(), dense.CRCofData());
}

TEST(SparseMatrix, ConvertsToAndFromDense) {
  TIntMatrix m(nullptr, CreateSparse, 1);
  m.SetElem(5, 7, 3);
  m.SetElem(2, 2, 9);
  m.SparseToArray();
  EXPECT_EQ(m.NrOfColumns(), 5);
  EXPECT_EQ(m.NrOfRows(), 7);
  EXPECT_EQ(m.GetElem(5, 7), 3);
  EXPECT_EQ(m.GetElem(2, 2), 9);
  EXPECT_EQ(m.Sum(0, 0, 0, 0), 12);

  TIntMatrix d(nullptr);
  d.Resize(2, 2);
  d.SetElem(1, 2, 4);  // column 1 holds (0, 4), column 2 (0, 0)
  d.ArrayToSparse(5);
  EXPECT_TRUE(d.IsSparse());
  EXPECT_EQ(d.NrOfColumns(), 2);
  // Of the four cells only the nonzero one is stored, yet the extents stay 2 x 2.
  EXPECT_EQ(Entries(d), (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{1, 2, 4}}));
  // These bounds describe the stored entries, not the extents: the single entry sits at column 1,
  // row 2.
  EXPECT_EQ(d.SparseLowCol(), 1);
  EXPECT_EQ(d.SparseHighCol(), 1);
  EXPECT_EQ(d.SparseLowRow(), 2);
  EXPECT_EQ(d.SparseHighRow(), 2);
}

TEST(SparseMatrix, TransposeResortsTheEntries) {
  TIntMatrix m(nullptr, CreateSparse, 1);
  m.SetElem(1, 3, 10);
  m.SetElem(2, 1, 20);
  ASSERT_TRUE(m.Transpose());
  // Swapping indices alone would give (3, 1) before (1, 2), which breaks the column order, so the
  // list must be sorted again.
  EXPECT_EQ(Entries(m), (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{1, 2, 20}, {3, 1, 10}}));
  EXPECT_EQ(m.NrOfColumns(), 3);
  EXPECT_EQ(m.NrOfRows(), 2);
}

TEST(SparseMatrix, CloneOnlyBetweenLikeForms) {
  TIntMatrix sparse(nullptr, CreateSparse, 1), dense(nullptr);
  sparse.SetElem(2, 2, 5);
  dense.Clone(&sparse);
  // The dense target ignores the sparse source and keeps its initial single column.
  EXPECT_EQ(dense.NrOfColumns(), 1);
  EXPECT_EQ(dense.GetElem(2, 2), 0);
  TIntMatrix other(nullptr, CreateSparse, 7);
  other.Clone(&sparse);
  EXPECT_EQ(other.GetElem(2, 2), 5);
  // The allocation increment is cloned too: 7 gives way to the source's 1.
  EXPECT_EQ(other.AllocBy(), 1);
}

TEST(SparseMatrix, FillTouchesOnlyTheStoredEntries) {
  TIntMatrix m(nullptr, CreateSparse, 1);
  m.SetElem(2, 2, 5);
  m.SetElem(3, 1, 6);
  m.Fill(8);
  EXPECT_EQ(m.GetElem(2, 2), 8);
  EXPECT_EQ(m.GetElem(1, 1), 0);
  // Filling with zero empties the list, unlike SetElem with zero, which keeps its entry; the
  // extents survive.
  m.Fill(0);
  EXPECT_EQ(m.SparseNumElem(), 0);
  EXPECT_EQ(m.NrOfColumns(), 3);
}

TEST(SparseMatrix, AddsIntoADenseMatrixThatHoldsIt) {
  TIntMatrix dense(nullptr), sparse(nullptr, CreateSparse, 1);
  dense.Resize(2, 2);
  dense.Fill(1);
  sparse.SetElem(2, 1, 5);
  EXPECT_FALSE(sparse.Add(&dense));
  ASSERT_TRUE(dense.Add(&sparse));
  EXPECT_EQ(dense.GetElem(2, 1), 6);
  // The entry at column 3 does not fit the two columns of the dense matrix, so the addition is
  // refused.
  sparse.SetElem(3, 1, 1);
  EXPECT_FALSE(dense.Add(&sparse));
}

TEST(SparseMatrix, StatisticsFollowTheStoredEntries) {
  TIntMatrix m(nullptr, CreateSparse, 1);
  m.SetElem(1, 1, 4);
  m.SetElem(3, 3, -2);
  m.SetElem(2, 3, 7);
  int32_t lo, hi;
  m.MinMax(0, 0, 0, 0, lo, hi);  // unstored zeros are not seen
  EXPECT_EQ(lo, -2);
  EXPECT_EQ(hi, 7);
  EXPECT_EQ(m.Sum(0, 0, 0, 0), 9);
  // The diagonal is 4, an unstored 0 and -2.
  EXPECT_EQ(m.Trace(), 2);
  double q1, q2, q3;
  EXPECT_FALSE(m.Quartiles(0, 0, 0, 0, q1, q2, q3));
  EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0), 0.0);
  int32_t col = -1, row = -1;
  m.Find(0, 0, 0, 0, 7, col, row);
  // Column 0 means no hit: Find does not search the sparse form, even though 7 is stored.
  EXPECT_EQ(col, 0);
  double mean, variance;
  m.MeanVar(0, 0, 0, 0, mean, variance);  // the unstored zeros count here
  // The stored sum 9 is divided by all 9 cells of the 3 x 3 extents, not by the 3 entries.
  EXPECT_DOUBLE_EQ(mean, 1.0);
}

TEST(IntMatrix, DenseArithmeticWrapsAround) {
  TIntMatrix m(nullptr);
  m.Resize(2, 1);
  m.Fill(INT32_MAX);
  m.SAdd(1);
  EXPECT_EQ(m.GetElem(1, 1), INT32_MIN);
  m.SMult(2);
  // INT32_MIN times 2 is -2^32, which wraps to 0 in 32 bits.
  EXPECT_EQ(m.GetElem(2, 1), 0);
  m.FillDiag(3);
  EXPECT_EQ(m.Trace(), 0);  // not square
  std::string zeros;
  for (int i = 0; i < 4; ++i) zeros += "D202EF8D";
  TIntMatrix fresh(nullptr);
  EXPECT_EQ(fresh.CRCofData(), zeros);
}

}  // namespace
}  // namespace qm::numeric
