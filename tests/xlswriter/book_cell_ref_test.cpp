// A1 references: column letters, cell and area references, and the tests
// of cells against rectangles.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "xlswriter/xls_cell_ref.h"

namespace qm::xlswriter {
namespace {

struct LettersCase {
  int32_t Column;
  const char* Letters;
  // GoogleTest finds this function by argument lookup and names the case by its letters instead of
  // dumping its bytes.
  friend void PrintTo(const LettersCase& Case, std::ostream* Out) { *Out << Case.Letters; }
};

class BookColumnLetters : public ::testing::TestWithParam<LettersCase> {};

TEST_P(BookColumnLetters, IndexAndLettersConvertBothWays) {
  const LettersCase& Case = GetParam();
  EXPECT_EQ(ColumnIndexToLetters(Case.Column), Case.Letters);
  // No case expects -7, so a conversion that reports success without setting the index is caught.
  int32_t Index = -7;
  ASSERT_TRUE(ColumnLettersToIndex(Case.Letters, Index));
  EXPECT_EQ(Index, Case.Column);
}

// Letters count as digits from 1 to 26, less one at the end: IV is 9 * 26 + 22 - 1 = 255 and ZZ is
// 26 * 26 + 26 - 1 = 701. The cases sit where a letter rolls over or a digit is added.
INSTANTIATE_TEST_SUITE_P(Table, BookColumnLetters,
                         ::testing::Values(LettersCase{0, "A"}, LettersCase{25, "Z"},
                                           LettersCase{26, "AA"}, LettersCase{27, "AB"},
                                           LettersCase{51, "AZ"}, LettersCase{52, "BA"},
                                           LettersCase{255, "IV"}, LettersCase{701, "ZZ"},
                                           LettersCase{702, "AAA"}));

TEST(BookColumnLettersEdges, LowerCaseReadsAsUpperAndNonLettersFail) {
  int32_t Index = -1;
  ASSERT_TRUE(ColumnLettersToIndex("a", Index));
  EXPECT_EQ(Index, 0);
  ASSERT_TRUE(ColumnLettersToIndex("iv", Index));
  EXPECT_EQ(Index, 255);
  for (const char* Bad : {"", "A1", "$A", "A B", "\xC4"}) {
    // Set anew for each text, so that every failure is shown to leave the caller's value alone.
    Index = 42;
    EXPECT_FALSE(ColumnLettersToIndex(Bad, Index)) << Bad;
    EXPECT_EQ(Index, 42) << Bad;
  }
  // A negative index has no letters and gives an empty text.
  EXPECT_EQ(ColumnIndexToLetters(-1), "");
}

TEST(BookColumnLettersEdges, LongTextsFailInsteadOfOverflowing) {
  int32_t Index = 42;
  // Twenty letters stand for a number far beyond 32 bits; it must be refused, not wrapped into
  // some valid-looking column.
  EXPECT_FALSE(ColumnLettersToIndex(std::string(20, 'Z'), Index));
  EXPECT_EQ(Index, 42);
}

// Row and column count from 0. In the flags, 1 marks a dollar sign before the column and 2 one
// before the row, so $C$5 has 3.
struct CellRefCase {
  const char* Text;
  uint16_t Row;
  uint8_t Column;
  uint8_t Flags;
  friend void PrintTo(const CellRefCase& Case, std::ostream* Out) { *Out << Case.Text; }
};

class BookCellRef : public ::testing::TestWithParam<CellRefCase> {};

TEST_P(BookCellRef, ValidReferencesGiveZeroBasedPlaceAndDollarFlags) {
  const CellRefCase& Case = GetParam();
  TCellCoord Coord;
  ASSERT_TRUE(ParseCellRef(Case.Text, Coord)) << Case.Text;
  EXPECT_EQ(Coord, (TCellCoord{Case.Row, Case.Column, Case.Flags})) << Case.Text;
}

// IV65536 is the last cell, and its 65535 and 255 just fit the row and column types. B007 shows
// that leading zeros are accepted, and c5 that lower case is.
INSTANTIATE_TEST_SUITE_P(Table, BookCellRef,
                         ::testing::Values(CellRefCase{"A1", 0, 0, 0}, CellRefCase{"c5", 4, 2, 0},
                                           CellRefCase{"$C$5", 4, 2, 3},
                                           CellRefCase{"$C5", 4, 2, 1},
                                           CellRefCase{"C$5", 4, 2, 2},
                                           CellRefCase{"IV65536", 65535, 255, 0},
                                           CellRefCase{"B007", 6, 1, 0}));

class BookCellRefRefused : public ::testing::TestWithParam<const char*> {};

TEST_P(BookCellRefRefused, MalformedOrOutsideTheSheetFailsAndChangesNothing) {
  // Starts from values that no parse would leave by chance, so a partial result of a refused text
  // is noticed.
  TCellCoord Coord{9, 9, 1};
  EXPECT_FALSE(ParseCellRef(GetParam(), Coord)) << GetParam();
  EXPECT_EQ(Coord, (TCellCoord{9, 9, 1}));
}

// Several cases lie just outside the sheet: IW is column index 256, row 65537 is one too many, and
// row 0 does not exist because written rows start at 1. Text left over after a valid cell also
// fails.
INSTANTIATE_TEST_SUITE_P(Table, BookCellRefRefused,
                         ::testing::Values("", "C", "5", "$", "$$5", "C5$", "C 5", "C-5", "C+5",
                                           "5C", "A0", "IW1", "AAA1", "A65537",
                                           "A99999999999", "A1:B2", "C5 "));

struct RangeRefCase {
  const char* Text;
  TRangeRect Rect;
  friend void PrintTo(const RangeRefCase& Case, std::ostream* Out) { *Out << Case.Text; }
};

class BookRangeRef : public ::testing::TestWithParam<RangeRefCase> {};

TEST_P(BookRangeRef, CornersAndFlagsOfBothCorners) {
  TRangeRect Rect;
  ASSERT_TRUE(ParseRangeRef(GetParam().Text, Rect)) << GetParam().Text;
  EXPECT_EQ(Rect, GetParam().Rect) << GetParam().Text;
}

// The rectangle lists first row, last row, first column, last column and flags. The second
// corner's flags are shifted up by two bits, so B2:$D$9 has 3 * 4 = 12. A single cell serves as
// both corners, which gives $C$5 the value 3 + 12 = 15.
INSTANTIATE_TEST_SUITE_P(
    Table, BookRangeRef,
    ::testing::Values(RangeRefCase{"B2:$D$9", {1, 8, 1, 3, 12}},
                      RangeRefCase{"$B$2:D9", {1, 8, 1, 3, 3}},
                      RangeRefCase{"$C$5", {4, 4, 2, 2, 15}},
                      // Nothing orders the corners.
                      RangeRefCase{"D9:B2", {8, 1, 3, 1, 0}}));

TEST(BookRangeRefRefused, ACornerThatFailsFailsTheArea) {
  // In A1:B the first corner is valid, yet the rectangle must stay untouched, so nothing may be
  // stored before both corners have been read.
  for (const char* Bad : {"A1:", ":A1", "A1:B2:C3", "A1:B", "A1;B2", ""}) {
    TRangeRect Rect{1, 2, 3, 4, 5};
    EXPECT_FALSE(ParseRangeRef(Bad, Rect)) << Bad;
    EXPECT_EQ(Rect, (TRangeRect{1, 2, 3, 4, 5})) << Bad;
  }
}

TEST(BookRectTests, ContainsAndInsideAreInclusive) {
  // Rows 2 to 4 and columns 1 to 3, with the border cells belonging to the rectangle.
  const TRangeRect Rect{2, 4, 1, 3, 0};
  EXPECT_TRUE(RectContainsCell(2, 1, Rect));
  EXPECT_TRUE(RectContainsCell(4, 3, Rect));
  EXPECT_FALSE(RectContainsCell(5, 3, Rect));
  EXPECT_FALSE(RectContainsCell(2, 0, Rect));
  EXPECT_TRUE(RectInsideBlock(Rect, 2, 4, 1, 3));
  EXPECT_TRUE(RectInsideBlock(Rect, 0, 10, 0, 10));
  // Fails because the rectangle starts at row 2, above the block; the next check fails because its
  // last column, 3, lies beyond 2.
  EXPECT_FALSE(RectInsideBlock(Rect, 3, 10, 0, 10));
  EXPECT_FALSE(RectInsideBlock(Rect, 0, 10, 0, 2));
}

}  // namespace
}  // namespace qm::xlswriter
