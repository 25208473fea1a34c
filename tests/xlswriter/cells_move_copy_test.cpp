// Clearing, moving and copying rectangles of cells.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "tests/xlswriter/cells_test_workbook.h"

namespace qm::xlswriter {
namespace {

// These tests store numbers at known positions, clear, move or copy a rectangle, and read the
// positions back. Put stores through GetItem and At reads through Find, so looking at a position
// never creates a cell. Positions walks the cells by index instead and catches duplicates that a
// look-up would hide. Rectangles are given as first row, last row, first column and last column,
// followed by the target's top-left corner.
class CellRectangles : public ::testing::Test {
protected:
  testing::TCellsTestWorkbook book;
  TCells& cells = book.Cells();

  void Put(uint16_t row, uint16_t col, double value) { cells.GetItem(row, col)->SetValue(TCellValue(value)); }
  // The value at a stored position, or -1 when nothing is stored there.
  double At(uint16_t row, uint16_t col) const {
    const TCell* cell = cells.Find(row, col);
    return cell ? cell->Value().AsDouble() : -1;
  }
  // Every stored position, each once: two cells at one position would
  // write two records for one cell.
  std::set<std::pair<int, int>> Positions() const {
    std::set<std::pair<int, int>> positions;
    for (int i = 0; i < cells.Count(); ++i) {
      const TCell& cell = *cells.GetItemByIndex(i);
      EXPECT_TRUE(positions.insert({cell.Row(), cell.Col()}).second)
          << "two cells at " << cell.Row() << "," << cell.Col();
    }
    return positions;
  }
};

TEST_F(CellRectangles, ClearDeletesTheStoredCellsInsideTheBounds) {
  Put(1, 1, 1);
  Put(2, 2, 2);
  Put(3, 3, 3);
  // The bounds are inclusive: (2, 2) is on the corner and goes, while (3, 3) is just outside.
  cells.ClearCellsRange(1, 2, 0, 2);
  EXPECT_EQ(At(1, 1), -1);
  EXPECT_EQ(At(2, 2), -1);
  EXPECT_EQ(At(3, 3), 3);
}

TEST_F(CellRectangles, MoveToTheLastColumnKeepsTheCellPastItDeletesIt) {
  Put(0, 0, 7);
  cells.MoveCellsRange(0, 0, 0, 0, 0, 255);
  EXPECT_EQ(At(0, 255), 7);
  EXPECT_EQ(cells.Count(), 1);
  // Column 255 is the last, so a target of 256 is off the sheet and the cell is deleted, not kept
  // at its old place.
  cells.MoveCellsRange(0, 0, 255, 255, 0, 256);
  EXPECT_EQ(cells.Count(), 0);
}

TEST_F(CellRectangles, MoveWithinItsOwnRowsKeepsEveryCell) {
  for (uint16_t row = 0; row < 5; ++row) Put(row, 1, row);
  // Rows 2..4 are both source and target. Moving from the top down would put row 0 over row 2
  // before row 2 had been moved.
  cells.MoveCellsRange(0, 4, 1, 1, 2, 1);  // down by two, overlapping
  EXPECT_EQ(Positions().size(), 5u);
  for (uint16_t row = 0; row < 5; ++row) EXPECT_EQ(At(row + 2, 1), row);
  EXPECT_EQ(At(0, 1), -1);
  EXPECT_EQ(At(1, 1), -1);
  // The offset is now -1 in both directions, so rows 2..6 land on 1..5 and the opposite order of
  // work is tested.
  cells.MoveCellsRange(2, 6, 1, 1, 1, 0);  // up one and left one
  for (uint16_t row = 0; row < 5; ++row) EXPECT_EQ(At(row + 1, 0), row);
  EXPECT_EQ(Positions().size(), 5u);
}

TEST_F(CellRectangles, MoveOntoStoredCellsReplacesThem) {
  Put(0, 0, 1);
  Put(0, 1, 2);
  Put(5, 5, 55);
  Put(5, 6, 56);
  cells.MoveCellsRange(0, 0, 0, 1, 5, 5);
  EXPECT_EQ(Positions().size(), 2u);
  EXPECT_EQ(At(5, 5), 1);
  EXPECT_EQ(At(5, 6), 2);
}

TEST_F(CellRectangles, MovedCellsAreFoundAtTheirNewPositions) {
  Put(10, 10, 1);
  cells.GetItem(10, 10)->SetFontBold(true);
  cells.MoveCellsRange(10, 10, 10, 10, 20, 30);
  ASSERT_NE(cells.Find(20, 30), nullptr);
  EXPECT_TRUE(cells.Find(20, 30)->FontBold());
  EXPECT_EQ(cells.Find(10, 10), nullptr);
  // Writing at the new position must reach the moved cell. If it were still filed under the old
  // one, a second cell would appear and the count would be 2.
  cells.GetItem(20, 30)->SetValue(TCellValue(2.0));
  EXPECT_EQ(cells.Count(), 1);
}

TEST_F(CellRectangles, EmptyOrStillRectanglesDoNothing) {
  Put(1, 1, 1);
  // The first two rectangles end before they start, by column and then by row. The last two calls
  // have their own corner as target.
  cells.MoveCellsRange(1, 1, 2, 1, 5, 5);
  cells.MoveCellsRange(2, 1, 1, 1, 5, 5);
  cells.MoveCellsRange(1, 1, 1, 1, 1, 1);
  cells.CopyCellsRange(1, 1, 1, 1, 1, 1);
  EXPECT_EQ(At(1, 1), 1);
  EXPECT_EQ(cells.Count(), 1);
}

TEST_F(CellRectangles, OverlappingCopyCopiesWhatTheSourceHeldBefore) {
  for (uint16_t col = 0; col < 4; ++col) Put(0, col, col);
  // Columns 0..3 go to 1..4. Copying from left to right without keeping the old values would
  // spread the 0 of column 0 over the whole row.
  cells.CopyCellsRange(0, 0, 0, 3, 0, 1);  // right by one onto itself
  EXPECT_EQ(At(0, 0), 0);
  for (uint16_t col = 0; col < 4; ++col) EXPECT_EQ(At(0, col + 1), col);
  EXPECT_EQ(Positions().size(), 5u);
}

TEST_F(CellRectangles, CopyCarriesTextsAndFormatAndSkipsPositionsOffTheSheet) {
  Put(0, 254, 1);
  Put(0, 255, 2);
  cells.GetItem(0, 254)->SetFormula("=1");
  cells.GetItem(0, 254)->SetHAlign(TCellHAlignment::xlHAlignRight);
  // The offset is three rows and one column: 254 lands on 255, while 255 would land on 256 and is
  // skipped. Two sources and one copy make the three cells counted below.
  cells.CopyCellsRange(0, 0, 254, 255, 3, 255);
  EXPECT_EQ(At(3, 255), 1);
  EXPECT_EQ(cells.Find(3, 255)->Formula(), "=1");
  EXPECT_EQ(cells.Find(3, 255)->HAlign(), TCellHAlignment::xlHAlignRight);
  EXPECT_EQ(cells.Count(), 3);
}

}  // namespace
}  // namespace qm::xlswriter
