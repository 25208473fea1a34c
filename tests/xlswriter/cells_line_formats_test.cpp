// Formats a cell takes from its row and column, and formats set on a row
// or column that reach the cells of the line.
#include <gtest/gtest.h>

#include "tests/xlswriter/cells_test_workbook.h"

namespace qm::xlswriter {
namespace {

// These tests set formats on rows and columns and read them back through cells. A cell that isn't
// stored takes its format from its lines when it is fetched, while a stored cell is changed at the
// moment its line is. Where both lines have a say, the row wins if it differs from the default,
// and otherwise the column does. The references depend on book being declared first.
class CellLineFormats : public ::testing::Test {
protected:
  testing::TCellsTestWorkbook book;
  TCells& cells = book.Cells();
  TRows& rows = book.Rows();
  TColumns& columns = book.Columns();
};

TEST_F(CellLineFormats, NewCellTakesTheFormatOfItsRowOrOfItsColumn) {
  rows.GetItem(3)->SetHAlign(TCellHAlignment::xlHAlignRight);
  columns.GetItem(5)->SetFillPattern(TXLPattern::xlPatternSolid);
  EXPECT_EQ(cells.GetItem(3, 0)->XFTableIndex(), rows.Find(3)->XFTableIndex());
  EXPECT_EQ(cells.GetItem(0, 5)->XFTableIndex(), columns.Find(5)->XFTableIndex());
  EXPECT_EQ(cells.GetItem(0, 0)->XFTableIndex(), book.DefaultXF());
  // Fetching a cell to read its format must not store it.
  EXPECT_EQ(cells.Count(), 0);
}

TEST_F(CellLineFormats, BoldRowAndItalicColumnGiveABoldItalicCell) {
  rows.GetItem(2)->SetFontBold(true);
  columns.GetItem(4)->SetFontItalic(true);
  auto cell = cells.GetItem(2, 4);
  EXPECT_TRUE(cell->FontBold());
  EXPECT_TRUE(cell->FontItalic());
  EXPECT_EQ(cells.Count(), 0);
}

TEST_F(CellLineFormats, FontNameOfTheColumnWinsOverTheRowsDefaultName) {
  rows.GetItem(2)->SetFontBold(true);
  // Making the row bold gave it a font that still has the default name, so the column's name
  // counts until the row is given its own.
  columns.GetItem(4)->SetFontName(u"Courier New");
  EXPECT_EQ(cells.GetItem(2, 4)->FontName(), u"Courier New");
  rows.GetItem(2)->SetFontName(u"Verdana");
  EXPECT_EQ(cells.GetItem(2, 4)->FontName(), u"Verdana");
}

TEST_F(CellLineFormats, RowWinsWhereItDiffersFromTheDefault) {
  rows.GetItem(1)->SetHAlign(TCellHAlignment::xlHAlignCenter);
  rows.GetItem(1)->SetBorderStyle(TCellBorderIndex::xlBorderBottom, TXLBorderStyle::bsMedium);
  columns.GetItem(1)->SetHAlign(TCellHAlignment::xlHAlignLeft);
  columns.GetItem(1)->SetVAlign(TCellVAlignment::xlVAlignTop);
  columns.GetItem(1)->SetBorderStyle(TCellBorderIndex::xlBorderLeft, TXLBorderStyle::bsThin);
  columns.GetItem(1)->SetLocked(false);
  auto cell = cells.GetItem(1, 1);
  EXPECT_EQ(cell->HAlign(), TCellHAlignment::xlHAlignCenter);
  EXPECT_EQ(cell->VAlign(), TCellVAlignment::xlVAlignTop);
  EXPECT_EQ(cell->BorderStyle(TCellBorderIndex::xlBorderBottom), TXLBorderStyle::bsMedium);
  EXPECT_EQ(cell->BorderStyle(TCellBorderIndex::xlBorderLeft), TXLBorderStyle::bsThin);
  // The column's unlocked state is not passed on, unlike its vertical alignment and left border,
  // which the row leaves at their defaults.
  EXPECT_TRUE(cell->Locked());
}

TEST_F(CellLineFormats, CellsMadeWhileReadingTakeNoLineFormat) {
  rows.GetItem(2)->SetFontBold(true);
  // The row is already bold when the state changes, so only the reading state can keep the format
  // from the new cell.
  book.Common.ProcessingState = TXLSProcessingState::psReading;
  EXPECT_FALSE(cells.GetItem(2, 0)->FontBold());
}

TEST_F(CellLineFormats, RowFormatReachesTheStoredCellsOfThatRowOnly) {
  cells.GetItem(3, 0)->SetValue(TCellValue(1.0));
  cells.GetItem(3, 200)->SetValue(TCellValue(2.0));
  cells.GetItem(4, 0)->SetValue(TCellValue(3.0));
  rows.GetItem(3)->SetFontBold(true);
  EXPECT_TRUE(cells.Find(3, 0)->FontBold());
  EXPECT_TRUE(cells.Find(3, 200)->FontBold());
  EXPECT_FALSE(cells.Find(4, 0)->FontBold());
  // This cell was never stored and gets the bold font from the row when it is fetched.
  EXPECT_TRUE(cells.GetItem(3, 7)->FontBold());
}

TEST_F(CellLineFormats, ColumnFormatReachesTheStoredCellsOfThatColumn) {
  cells.GetItem(10, 2)->SetValue(TCellValue(1.0));
  cells.GetItem(10, 3)->SetValue(TCellValue(1.0));
  // Red is in the lowest byte and green in the next, which together give yellow.
  columns.GetItem(2)->SetFillPatternBGColorRGB(0x00FFFF);  // yellow
  EXPECT_EQ(cells.Find(10, 2)->FillPatternBGColorIndex(), 6);
  EXPECT_EQ(cells.Find(10, 3)->FillPatternBGColorIndex(), 58);
}

TEST_F(CellLineFormats, MergedAndLockedStayWithTheLine) {
  cells.GetItem(3, 0)->SetValue(TCellValue(1.0));
  rows.GetItem(3)->SetMerged(true);
  rows.GetItem(3)->SetLocked(false);
  EXPECT_TRUE(rows.Find(3)->Merged());
  EXPECT_FALSE(rows.Find(3)->Locked());
  // Unlike fonts and fills, these two settings don't reach the stored cells of the row.
  EXPECT_FALSE(cells.Find(3, 0)->Merged());
  EXPECT_TRUE(cells.Find(3, 0)->Locked());
}

}  // namespace
}  // namespace qm::xlswriter
