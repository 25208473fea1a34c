// The binary element streams of the four containers: written and read back,
// and malformed streams refused without changing the container.
#include <gtest/gtest.h>

#include <cmath>

#include "numeric/extended.h"
#include "numeric/intmatrix.h"
#include "numeric/matrix.h"
#include "tests/numeric/byte_stream.h"
#include "tests/numeric/matrix_helpers.h"

namespace qm::numeric {
namespace {

using testing::RowsOf;
using testing::SetRows;
using testing::TByteStream;
using TRows = testing::TRows;

// Checks the streams byte for byte against expectations built by hand, then rewinds the same
// stream and loads it into a fresh container. A stream is an index range followed by the elements
// of that range. Vectors and matrices of doubles write both parts as ten-byte extended values, the
// integer ones as int32s. Loading puts the elements back at their own indices, and its second
// argument allows the container to grow for them. A refused load must leave size and elements as
// they were.
void AppendExtended(std::vector<uint8_t>& bytes, double value) {
  const TExtendedBytes ext = DoubleToExtended(value);
  bytes.insert(bytes.end(), ext.begin(), ext.end());
}

// Low byte first. The cast to unsigned keeps the shift on the plain bit pattern: -2000 is FFFFF830
// and gives 30 F8 FF FF.
void AppendInt32(std::vector<uint8_t>& bytes, int32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

TEST(VectorStream, WritesTheRangeHeaderAndTheElements) {
  TVector v(nullptr);
  v.Resize(3);
  v.SetElem(1, 1.5);
  v.SetElem(2, -0.0);
  v.SetElem(3, 1e300);
  TByteStream stream;
  ASSERT_TRUE(v.SaveToStream(stream, 0, 0));
  // Two range values and three elements of ten bytes each.
  ASSERT_EQ(stream.Size(), 50);
  std::vector<uint8_t> expected;
  for (double x : {1.0, 3.0, 1.5, -0.0, 1e300}) AppendExtended(expected, x);
  EXPECT_EQ(stream.Bytes(), expected);

  TVector loaded(nullptr);
  stream.Seek(0);
  ASSERT_TRUE(loaded.LoadFromStream(stream, true));
  ASSERT_EQ(loaded.NrOfElem(), 3);
  EXPECT_EQ(loaded.GetElem(1), 1.5);
  // -0.0 == 0.0 holds, so only the sign bit shows that the value survived.
  EXPECT_TRUE(std::signbit(loaded.GetElem(2)));
  EXPECT_EQ(loaded.GetElem(3), 1e300);
}

TEST(VectorStream, ATooSmallVectorReadsNothing) {
  TVector v(nullptr);
  v.Resize(3);
  v.Fill(7.0);
  TByteStream stream;
  ASSERT_TRUE(v.SaveToStream(stream, 0, 0));
  TVector small(nullptr);
  small.Resize(2);
  small.Fill(1.0);
  stream.Seek(0);
  // Without leave to grow, the range 1 .. 3 does not fit two elements. Nothing is read, not even
  // the part that would fit.
  EXPECT_FALSE(small.LoadFromStream(stream, false));
  EXPECT_EQ(small.GetElem(1), 1.0);
  EXPECT_EQ(small.GetElem(2), 1.0);
}

TEST(VectorStream, IntegerVectorsUseInt32s) {
  TIntVector v(nullptr);
  v.Resize(4);
  for (int32_t i = 1; i <= 4; ++i) v.SetElem(i, -i * 1000);
  TByteStream stream;
  ASSERT_TRUE(v.SaveToStream(stream, 2, 3));
  std::vector<uint8_t> expected;
  for (int32_t x : {2, 3, -2000, -3000}) AppendInt32(expected, x);
  EXPECT_EQ(stream.Bytes(), expected);
  TIntVector loaded(nullptr);
  stream.Seek(0);
  ASSERT_TRUE(loaded.LoadFromStream(stream, true));
  // The range 2 .. 3 keeps its place, so the vector grows to 3 and element 1, which the stream
  // does not hold, is 0.
  EXPECT_EQ(loaded.NrOfElem(), 3);
  EXPECT_EQ(loaded.GetElem(1), 0);
  EXPECT_EQ(loaded.GetElem(3), -3000);
}

struct TMalformedCase {
  const char* what;
  // May hold fewer than the two range values, for a header that breaks off.
  std::vector<double> header;  // extended values
  int elements;                // how many elements follow
};

class MalformedVectorStream : public ::testing::TestWithParam<TMalformedCase> {};

TEST_P(MalformedVectorStream, IsRefusedAndChangesNothing) {
  std::vector<uint8_t> bytes;
  for (double h : GetParam().header) AppendExtended(bytes, h);
  for (int i = 0; i < GetParam().elements; ++i) AppendExtended(bytes, 9.0);
  TByteStream stream(bytes);
  TVector v(nullptr);
  v.Resize(2);
  v.Fill(1.0);
  int changes = 0;
  v.OnChange = [&](TComponent&) { ++changes; };
  // Growing is allowed here, so the refusal has to come before any resize; the count of changes
  // would betray one.
  EXPECT_FALSE(v.LoadFromStream(stream, true));
  EXPECT_EQ(v.NrOfElem(), 2);
  EXPECT_EQ(v.GetElem(1), 1.0);
  EXPECT_EQ(changes, 0);
}

// Found by googletest through the type's namespace; a failure then names the case instead of
// dumping its bytes.
void PrintTo(const TMalformedCase& c, std::ostream* os) { *os << c.what; }

// Each case breaks one rule. The range 1 .. 3 needs three elements and gets two; 2e9 fits an
// int32, but its elements would take 2e10 bytes. The last range is whole and its single element is
// present, yet holding it would take a vector of 1000000 elements.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedVectorStream,
    ::testing::Values(TMalformedCase{"empty", {}, 0}, TMalformedCase{"half_header", {1.0}, 0},
                      TMalformedCase{"truncated_elements", {1.0, 3.0}, 2},
                      TMalformedCase{"count_beyond_stream", {1.0, 2e9}, 3},
                      TMalformedCase{"reversed_range", {3.0, 1.0}, 3},
                      TMalformedCase{"zero_index", {0.0, 1.0}, 2},
                      TMalformedCase{"fractional_index", {1.5, 2.0}, 2},
                      TMalformedCase{"not_a_number", {std::nan(""), 2.0}, 2},
                      TMalformedCase{"far_range_would_grow_vector", {1000000.0, 1000000.0}, 1}));

TEST(MatrixStream, WritesRowByRowAndReadsBack) {
  TMatrix m(nullptr);
  SetRows(m, {{1, 2, 3}, {4, 5, 6}});
  TByteStream stream;
  ASSERT_TRUE(m.SaveToStream(stream, 2, 1, 3, 2));  // columns 2..3, rows 1..2
  // The header gives rows before columns, 1 .. 2 then 2 .. 3, the reverse of the argument order;
  // the elements 2 3 5 6 follow.
  std::vector<uint8_t> expected;
  for (double x : {1.0, 2.0, 2.0, 3.0, 2.0, 3.0, 5.0, 6.0}) AppendExtended(expected, x);
  EXPECT_EQ(stream.Bytes(), expected);
  TMatrix loaded(nullptr);
  stream.Seek(0);
  ASSERT_TRUE(loaded.LoadFromStream(stream, true));
  EXPECT_EQ(RowsOf(loaded), (TRows{{0, 2, 3}, {0, 5, 6}}));
}

TEST(MatrixStream, IntegerMatricesOfBothFormsRoundTrip) {
  TIntMatrix sparse(nullptr, CreateSparse, 4);
  sparse.SetElem(3, 2, -7);
  sparse.SetElem(1, 1, 5);
  TByteStream stream;
  ASSERT_TRUE(sparse.SaveToStream(stream, 0, 0, 0, 0));
  // Four int32s of header, then all 3 x 2 elements up to the highest column and row set: a sparse
  // matrix writes its unset elements as zeros, so a dense one can read the stream.
  EXPECT_EQ(stream.Size(), 4 * 4 + 6 * 4);
  TIntMatrix dense(nullptr);
  stream.Seek(0);
  ASSERT_TRUE(dense.LoadFromStream(stream, true));
  EXPECT_EQ(dense.GetElem(3, 2), -7);
  EXPECT_EQ(dense.GetElem(1, 1), 5);
  EXPECT_EQ(dense.GetElem(2, 2), 0);
}

TEST(MatrixStream, RefusesCountsTheStreamCannotHold) {
  std::vector<uint8_t> bytes;
  // 50000 x 50000 is 2.5e9, more than an int32 holds, so a count kept in 32 bits would wrap and
  // could slip past the length check.
  for (double h : {1.0, 50000.0, 1.0, 50000.0}) AppendExtended(bytes, h);
  AppendExtended(bytes, 1.0);
  TByteStream stream(bytes);
  TMatrix m(nullptr);
  EXPECT_FALSE(m.LoadFromStream(stream, true));
  EXPECT_EQ(m.NrOfColumns(), 1);
  EXPECT_EQ(m.NrOfRows(), 1);
}

}  // namespace
}  // namespace qm::numeric
