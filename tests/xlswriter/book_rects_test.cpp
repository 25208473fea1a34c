// Coordinate and rectangle lists: look-ups, deletion, shifts with moved or
// copied cells, and range lists read with the library list separator.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "xlswriter/xls_error.h"
#include "xlswriter/xls_rects.h"
#include "xlswriter/xls_text.h"
#include "tests/xlswriter/range_rects.h"

namespace qm::xlswriter {
namespace {

using testing::RectsOf;

// These tests fill the rectangle and coordinate lists, change them and compare the contents that
// remain. A rectangle is written as first row, last row, first column, last column and a fifth
// value, with zero-based, inclusive bounds. The shift tests run cases through a shared table and
// then try the edges of the sheet. The range list tests change a library-wide separator, so their
// fixture puts the old one back after each test.
TEST(BookRangeRects, TheLastRectangleHoldingTheCellIsFound) {
  TRangeRects Rects;
  Rects.AddRect(0, 5, 0, 5);
  Rects.AddRect(2, 3, 2, 3);
  Rects.AddRect(10, 11, 0, 0);
  TRangeRect Found{};
  // Cell (2, 2) lies in the first two rectangles and the one added later wins, while (4, 4) lies
  // in the first alone.
  ASSERT_TRUE(Rects.FindRectContainingCellCoord(2, 2, Found));
  EXPECT_EQ(Found, (TRangeRect{2, 3, 2, 3, 0}));
  ASSERT_TRUE(Rects.FindRectContainingCellCoord(4, 4, Found));
  EXPECT_EQ(Found, (TRangeRect{0, 5, 0, 5, 0}));
  // A failed look-up must leave the caller's rectangle as it was.
  const TRangeRect Before = Found;
  EXPECT_FALSE(Rects.FindRectContainingCellCoord(7, 0, Found));
  EXPECT_EQ(Found, Before);
}

TEST(BookRangeRects, DeleteOutsideTheListDoesNothingGetOutsideRaises) {
  TRangeRects Rects;
  Rects.AddRect(0, 0, 0, 0);
  Rects.DeleteRect(-1);
  Rects.DeleteRect(1);
  EXPECT_EQ(Rects.RectsCount(), 1);
  TRangeRect Rect;
  EXPECT_THROW(Rects.GetRect(1, Rect), EListError);
  EXPECT_THROW(Rects.SetRect(-1, 0, 0, 0, 0), EListError);
  Rects.DeleteRect(0);
  EXPECT_EQ(Rects.RectsCount(), 0);
}

TEST(BookRangeRects, CopiesKeepFlagsWhereAskedAndAddingAListToItselfDoublesIt) {
  TRangeRects Rects;
  Rects.AddRectRec(TRangeRect{1, 2, 3, 4, 15});
  // SetRect replaces the four bounds only, so the 15 stored by AddRectRec survives.
  Rects.SetRect(0, 5, 6, 7, 8);
  EXPECT_EQ(Rects.Rect(0), (TRangeRect{5, 6, 7, 8, 15}));
  // Source and target are one list here, so the append has to stop at the count it started with,
  // or it would chase its own new entries.
  Rects.AddRangeRects(Rects);
  EXPECT_EQ(RectsOf(Rects), (std::vector<TRangeRect>{{5, 6, 7, 8, 15}, {5, 6, 7, 8, 15}}));
}

TEST(BookCellCoords, AddRemoveAndAppendAnotherList) {
  TCellCoords Breaks;
  Breaks.Add(10, 2);
  Breaks.Add(20, 0);
  TCellCoords More;
  More.AddCellCoords(Breaks);
  More.AddCellCoords(More);
  ASSERT_EQ(More.ItemsCount(), 4);
  EXPECT_EQ(More.Item(3), (TCellCoord{20, 0, 0}));
  More.Remove(0);
  EXPECT_EQ(More.Item(0), (TCellCoord{20, 0, 0}));
  EXPECT_THROW(More.Remove(3), EListError);
  EXPECT_THROW(More.Item(-1), EListError);
}

struct ShiftCase {
  const char* What;
  TRangeRect Rect;
  bool MoveCells;
  std::vector<TRangeRect> Expected;
  // GoogleTest calls this to show a failing case by its name instead of its raw bytes.
  friend void PrintTo(const ShiftCase& Case, std::ostream* Out) { *Out << Case.What; }
};

class BookInternalShift : public ::testing::TestWithParam<ShiftCase> {};

// The block is rows 10..20, columns 2..5; its top-left corner goes to
// (30, 4) unless the case says otherwise.
TEST_P(BookInternalShift, RectanglesWhollyInsideTheBlockFollowTheCells) {
  const ShiftCase& Case = GetParam();
  TRangeRects Rects;
  Rects.AddRectRec(Case.Rect);
  // The offset is the target corner minus the block's corner, 30 - 10 = 20 rows and 4 - 2 = 2
  // columns, so {12, 14, 3, 3} becomes {32, 34, 5, 5}.
  Rects.InternalShift(10, 20, 2, 5, 30, 4, Case.MoveCells);
  EXPECT_EQ(RectsOf(Rects), Case.Expected) << Case.What;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BookInternalShift,
    ::testing::Values(
        ShiftCase{"move inside", {12, 14, 3, 3, 5}, true, {{32, 34, 5, 5, 5}}},
        ShiftCase{"copy inside", {12, 14, 3, 3, 0}, false, {{12, 14, 3, 3, 0}, {32, 34, 5, 5, 0}}},
        ShiftCase{"partly outside stays", {5, 14, 3, 3, 0}, true, {{5, 14, 3, 3, 0}}}));

TEST(BookInternalShiftEdges, ShiftsPastTheSheetAreCutOrDropped) {
  TRangeRects Rects;
  Rects.AddRect(0, 65535, 250, 255);  // to be cut at the last column
  Rects.AddRect(0, 0, 255, 255);      // its start leaves the sheet
  // The offset is two columns: 250..255 becomes 252..257 and is cut to 255, while 255 becomes 257
  // and its rectangle is dropped.
  Rects.InternalShift(0, 65535, 250, 255, 0, 252, true);
  EXPECT_EQ(RectsOf(Rects), (std::vector<TRangeRect>{{0, 65535, 252, 255, 0}}));

  TRangeRects Up;
  Up.AddRect(5, 9, 0, 0);   // start raised to row 0
  Up.AddRect(5, 6, 0, 0);   // end above the sheet: not copied
  // The offset is -2 - 5 = -7: rows 5..9 become -2..2 and are cut to 0..2, but rows 5..6 become
  // -2..-1 and give no copy.
  Up.InternalShift(5, 9, 0, 0, -2, 0, false);  // seven rows up
  EXPECT_EQ(RectsOf(Up), (std::vector<TRangeRect>{{5, 9, 0, 0, 0}, {5, 6, 0, 0, 0}, {0, 2, 0, 0, 0}}));
}

class BookRangeList : public ::testing::Test {
 protected:
  void SetUp() override { FSaved = XLSListSeparator(); }
  void TearDown() override { SetXLSListSeparator(FSaved); }

 private:
  char FSaved = 0;
};

TEST_F(BookRangeList, AreasAreSplitAtTheLibrarySeparator) {
  SetXLSListSeparator(';');
  std::unique_ptr<TRangeRects> Rects;
  ASSERT_TRUE(ParseRangeList("a1:b2;$D$4", Rects));
  // The "$" marks are not kept.
  EXPECT_EQ(RectsOf(*Rects), (std::vector<TRangeRect>{{0, 1, 0, 1, 0}, {3, 3, 3, 3, 0}}));

  SetXLSListSeparator(',');
  std::unique_ptr<TRangeRects> Other;
  // With the comma set, the semicolon no longer splits, so the whole text is one unreadable area.
  EXPECT_FALSE(ParseRangeList("A1:B2;D4", Other));
  EXPECT_EQ(Other, nullptr);
}

TEST_F(BookRangeList, AnEmptyAreaFailsTheListAndA1RefToRangeRectsRaises) {
  SetXLSListSeparator(',');
  // One bad area fails the whole list, even where A1 beside it is valid.
  for (const char* Bad : {"", "A1,", ",A1", "A1,,B2", "A1,ZZZ9"}) {
    std::unique_ptr<TRangeRects> Rects;
    EXPECT_FALSE(ParseRangeList(Bad, Rects)) << Bad;
    try {
      A1RefToRangeRects(Bad);
      ADD_FAILURE() << Bad;
    } catch (const EXLSError& Error) {
      EXPECT_EQ(Error.ErrorCode(), TXLSErrorCode::EXLS_BADROWCOL) << Bad;
    }
  }
  EXPECT_EQ(A1RefToRangeRects("C3")->RectsCount(), 1);
}

}  // namespace
}  // namespace qm::xlswriter
