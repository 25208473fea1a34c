// TMatrix storage, element access, copying, filling, arithmetic and the
// checksum.
#include <gtest/gtest.h>

#include "numeric/errors.h"
#include "numeric/intmatrix.h"
#include "numeric/matrix.h"
#include "tests/numeric/matrix_helpers.h"

namespace qm::numeric {
namespace {

using testing::RowsOf;
using testing::SetRows;
using TRows = testing::TRows;

// Drives a matrix through its public calls and compares the outcome with literal rows. Indices are
// 1-based with the column first, while the expected pictures are lists of rows. The fixture hooks
// OnChange so that each notification adds to changes; tests that count set it back to 0 after
// their set-up, which fires too. Refused writes and refused arithmetic must leave both the
// elements and that count alone.
class MatrixTest : public ::testing::Test {
protected:
  void SetUp() override {
    m.OnChange = [this](TComponent&) { ++changes; };
  }
  TMatrix m{nullptr};
  int changes = 0;
};

TEST_F(MatrixTest, StartsAsOneZeroElement) {
  EXPECT_EQ(m.NrOfColumns(), 1);
  EXPECT_EQ(m.NrOfRows(), 1);
  EXPECT_EQ(m.GetElem(1, 1), 0.0);
  EXPECT_EQ(m.GetElem(2, 1), 0.0);
  EXPECT_EQ(changes, 0);
}

// A negative count is cut to 0 and still counts as a successful change. With no column there is no
// element to write, and the eight checksum registers, fed nothing, print as 64 zero digits.
TEST_F(MatrixTest, NegativeCountsResizeToZero) {
  EXPECT_TRUE(m.Resize(-3, 2));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(m.NrOfColumns(), 0);
  EXPECT_EQ(m.NrOfRows(), 2);
  m.SetElem(1, 1, 5.0);
  EXPECT_EQ(m.GetElem(1, 1), 0.0);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(m.CRCofData(), std::string(64, '0'));
}

TEST_F(MatrixTest, ResizeKeepsTheCommonPart) {
  SetRows(m, {{1, 2}, {3, 4}});
  m.Resize(3, 4);
  EXPECT_EQ(RowsOf(m), (TRows{{1, 2, 0}, {3, 4, 0}, {0, 0, 0}, {0, 0, 0}}));
  m.Resize(1, 2);
  EXPECT_EQ(RowsOf(m), (TRows{{1}, {3}}));
  // The 2 and 4 went with the cut to one column, so growing back brings zeros, not the old values.
  m.SetNrOfColumns(2);
  m.SetNrOfRows(1);
  EXPECT_EQ(RowsOf(m), (TRows{{1, 0}}));
}

TEST_F(MatrixTest, WritesOutsideAreDroppedSilently) {
  SetRows(m, {{1, 2}, {3, 4}});
  changes = 0;
  m.SetElem(0, 1, 9.0);
  m.SetElem(1, 3, 9.0);
  EXPECT_EQ(changes, 0);
  m.SetElem(1, 1, 9.0);
  EXPECT_EQ(changes, 1);
}

TEST_F(MatrixTest, CloneAndAssign) {
  TMatrix source(nullptr);
  SetRows(source, {{1, 2, 3}, {4, 5, 6}});
  source.SetDataID("src");
  changes = 0;
  m.Clone(&source);
  EXPECT_EQ(RowsOf(m), RowsOf(source));
  EXPECT_EQ(m.DataID(), "");
  // One for the resize from 1 x 1 to 3 x 2, one for each of the six elements, one at the end.
  EXPECT_EQ(changes, 1 + 6 + 1);

  TMatrix assigned(nullptr);
  assigned.Assign(source);
  EXPECT_EQ(RowsOf(assigned), RowsOf(source));
  EXPECT_EQ(assigned.DataID(), "src");

  // Assign needs the same matrix type on both sides and throws in either direction.
  TIntMatrix other(nullptr);
  EXPECT_THROW(assigned.Assign(other), EAssignError);
  EXPECT_THROW(other.Assign(assigned), EAssignError);
}

TEST_F(MatrixTest, CopyFromOrdersTheSourceRange) {
  TMatrix source(nullptr);
  SetRows(source, {{1, 2, 3}, {4, 5, 6}});
  m.Resize(3, 2);
  // Columns 5 and 2 are ordered to 2 .. 5, of which the source has 2 and 3; rows 1 .. 2 land from
  // (1, 1) on.
  m.CopyFrom(&source, 5, 1, 2, 2, 1, 1);
  EXPECT_EQ(RowsOf(m), (TRows{{2, 3, 0}, {5, 6, 0}}));
  TIntMatrix ints(nullptr);
  ints.Resize(1, 1);
  ints.SetElem(1, 1, 7);
  m.CopyFrom(&ints, 1, 1, 1, 1, 3, 2);
  EXPECT_EQ(m.GetElem(3, 2), 7.0);
}

TEST_F(MatrixTest, CopiesToAndFromVectors) {
  SetRows(m, {{1, 2, 3}, {4, 5, 6}});
  TVector v(nullptr);
  v.Resize(2);
  m.CopyRowToVec(&v, 2, 0, 0);  // longer than the vector: cut at its size
  EXPECT_EQ(v.GetElem(1), 4.0);
  EXPECT_EQ(v.GetElem(2), 5.0);
  v.Resize(3);
  m.CopyColToVec(&v, 3, 0, 0);
  EXPECT_EQ(v.GetElem(1), 3.0);
  EXPECT_EQ(v.GetElem(2), 6.0);
  EXPECT_EQ(v.GetElem(3), 0.0);
  TVector source(nullptr);
  source.Resize(3);
  source.Fill(9.0);
  // Elements 1 .. 3 go down column 2 from row 1; the third would fall in row 3 and is dropped.
  m.CopyFromVec(&source, 1, 3, 2, 1);
  EXPECT_EQ(RowsOf(m), (TRows{{1, 9, 3}, {4, 9, 6}}));
}

TEST_F(MatrixTest, FillingAndArithmetic) {
  m.Resize(2, 2);
  m.Fill(1.0);
  m.FillDiag(5.0);
  EXPECT_EQ(RowsOf(m), (TRows{{5, 1}, {1, 5}}));
  m.SMult(2.0);
  m.SAdd(-1.0);
  EXPECT_EQ(RowsOf(m), (TRows{{9, 1}, {1, 9}}));
  TMatrix b(nullptr);
  SetRows(b, {{1, 2}, {3, 4}});
  // One Add and two Subtracts take b away once: 9 - 1, 1 - 2, 1 - 3, 9 - 4.
  EXPECT_TRUE(m.Add(&b));
  EXPECT_TRUE(m.Subtract(&b));
  EXPECT_TRUE(m.Subtract(&b));
  EXPECT_EQ(RowsOf(m), (TRows{{8, -1}, {-2, 5}}));
  TMatrix wrong(nullptr);
  wrong.Resize(3, 2);
  changes = 0;
  EXPECT_FALSE(m.Add(&wrong));
  EXPECT_FALSE(m.Subtract(nullptr));
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(RowsOf(m), (TRows{{8, -1}, {-2, 5}}));
}

TEST_F(MatrixTest, RandomFillsStayInTheirRange) {
  m.Resize(10, 10);
  m.FillRandomUniform(-2.0, 3.0);
  double lo, hi;
  m.MinMax(0, 0, 0, 0, lo, hi);
  EXPECT_GE(lo, -2.0);
  EXPECT_LT(hi, 3.0);
  m.FillRandomGauss(100.0, 0.001);
  m.MinMax(0, 0, 0, 0, lo, hi);
  // The tolerance is ten standard deviations, so a random failure is practically impossible.
  EXPECT_NEAR(lo, 100.0, 0.01);
  EXPECT_NEAR(hi, 100.0, 0.01);
}

TEST_F(MatrixTest, ChecksumFollowsTheElementBytes) {
  std::string zeros;
  // Each of a double's eight bytes has its own CRC-32 register; D202EF8D is that of a single zero
  // byte.
  for (int i = 0; i < 8; ++i) zeros += "D202EF8D";
  EXPECT_EQ(m.CRCofData(), zeros);
  m.SetElem(1, 1, 1.0);
  EXPECT_EQ(m.CRCofData(), zeros.substr(0, 48) + "6FBF1D916464C2B0");
  // Equal to 0.0 in a comparison, but its sign bit changes the last byte.
  m.SetElem(1, 1, -0.0);
  EXPECT_NE(m.CRCofData(), zeros);
}

TEST(Component, OwnerDestroysWhatItOwns) {
  auto owner = std::make_unique<TMatrix>(nullptr);
  auto* owned = new TVector(owner.get());
  auto* alsoOwned = new TIntMatrix(owner.get());
  EXPECT_EQ(owned->Owner(), owner.get());
  EXPECT_EQ(owner->ComponentCount(), 2u);
  delete alsoOwned;  // leaves its owner's list
  EXPECT_EQ(owner->ComponentCount(), 1u);
  owner.reset();  // frees the vector; the sanitizer reports a leak otherwise
}

}  // namespace
}  // namespace qm::numeric
