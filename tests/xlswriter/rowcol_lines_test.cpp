// Deleting, inserting, copying and moving whole rows and columns with
// their line objects, cells and range rectangles.
#include <gtest/gtest.h>

#include <string>

#include "tests/xlswriter/cells_test_workbook.h"
#include "xlswriter/xls_row_col_shift.h"

namespace qm::xlswriter {
namespace {

// Runs whole-row and whole-column operations on one test workbook and checks that line objects,
// cells and range rectangles move together. The fixture's references all lead into the same book,
// so an operation on rows or columns shows up through Find on the lines, through the cells and
// through book.Ranges. The parameterised tests at the end leave the workbook out and pass bare
// line numbers to ShiftLineSpan.
class LineOperations : public ::testing::Test {
protected:
  testing::TCellsTestWorkbook book;
  // These references are bound from book, so book must stay declared above them: members are
  // initialised in declaration order.
  TCells& cells = book.Cells();
  TRows& rows = book.Rows();
  TColumns& columns = book.Columns();

  void Put(uint16_t row, uint16_t col, double value) { cells.GetItem(row, col)->SetValue(TCellValue(value)); }
  // Gives -1 when Find has no cell, which sets a missing cell apart from one holding 0. Test
  // values must therefore not be -1.
  double At(uint16_t row, uint16_t col) const {
    const TCell* cell = cells.Find(row, col);
    return cell ? cell->Value().AsDouble() : -1;
  }
};

TEST_F(LineOperations, DeletedRowsMakeRoomForTheRowsBelow) {
  rows.GetItem(2)->SetHeight(30);
  rows.GetItem(3)->SetFontBold(true);
  rows.GetItem(5)->SetHeight(40);
  rows.GetItem(5)->IncOutlineLevel();
  Put(2, 0, 2);
  Put(3, 1, 3);
  Put(5, 0, 5);
  // Two rows go, so row 5 lands on 5 - 2 = 3, a number that was itself deleted. Nothing of the old
  // row 3, neither its bold font nor its cell in column 1, may show in the row that takes its
  // place.
  rows.DeleteRows(2, 3);
  EXPECT_EQ(At(3, 0), 5);
  EXPECT_EQ(At(2, 0), -1);
  EXPECT_EQ(At(3, 1), -1);
  EXPECT_EQ(At(5, 0), -1);
  EXPECT_EQ(cells.Count(), 1);
  ASSERT_NE(rows.Find(3), nullptr);
  EXPECT_DOUBLE_EQ(rows.Find(3)->Height(), 40);
  EXPECT_EQ(rows.Find(3)->OutlineLevel(), 1);  // the group goes with the row
  EXPECT_FALSE(rows.Find(3)->FontBold());
  EXPECT_EQ(rows.Find(5), nullptr);
  // Old row 4 comes to 2 and never had a line object, so both no object and one with the default
  // height of 17 pixels are accepted.
  const TRow* row2 = rows.Find(2);
  EXPECT_TRUE(row2 == nullptr || row2->HeightPx() == 17);
}

TEST_F(LineOperations, InsertedColumnsPushTheLastColumnOffTheSheet) {
  Put(0, 0, 0);
  Put(0, 1, 1);
  Put(0, 255, 255);
  columns.GetItem(1)->SetWidthPx(100);
  columns.GetItem(255)->SetWidthPx(120);
  // The new column goes after column 0, so column 0 stays and 1 becomes 2. Column 255 would become
  // 256, which a sheet does not have, so its cell and its line object are dropped.
  columns.InsertColumns(0, 1);
  EXPECT_EQ(At(0, 0), 0);
  EXPECT_EQ(At(0, 1), -1);
  EXPECT_EQ(At(0, 2), 1);
  EXPECT_EQ(cells.Count(), 2);
  EXPECT_EQ(columns.Find(2)->WidthPx(), 100);
  EXPECT_EQ(columns.Find(1), nullptr);
  EXPECT_EQ(columns.Find(255), nullptr);
  EXPECT_EQ(columns.Count(), 1);
}

TEST_F(LineOperations, MovedRowsReplaceTheRowsTheyLandOn) {
  rows.GetItem(10)->SetHeight(30);
  rows.GetItem(11)->SetHidden(true);
  rows.GetItem(20)->SetHeight(50);
  rows.GetItem(21)->IncOutlineLevel();
  Put(10, 3, 10);
  Put(20, 3, 20);
  Put(22, 4, 22);
  // Rows 10..12 land on 20..22, and the whole target is replaced even where the source is empty:
  // row 12 holds nothing, yet the cell at (22, 4) goes. Row 21 likewise loses its outline level to
  // row 11.
  rows.MoveRows(10, 12, 20);
  EXPECT_EQ(At(20, 3), 10);
  EXPECT_EQ(At(22, 4), -1);
  EXPECT_EQ(At(10, 3), -1);
  EXPECT_EQ(cells.Count(), 1);
  EXPECT_DOUBLE_EQ(rows.Find(20)->Height(), 30);
  EXPECT_TRUE(rows.Find(21)->Hidden());
  EXPECT_EQ(rows.Find(21)->OutlineLevel(), 0);
  EXPECT_EQ(rows.Find(10), nullptr);
  EXPECT_EQ(rows.Find(11), nullptr);
  EXPECT_EQ(rows.Count(), 2);
}

TEST_F(LineOperations, MoveWithinItsOwnLinesCarriesEveryLine) {
  for (uint16_t column = 0; column < 4; ++column) {
    columns.GetItem(column)->SetWidthPx(20 + column);
    Put(7, column, column);
  }
  // Source 0..3 and target 2..5 share columns 2 and 3. Moving in ascending order without a buffer
  // would overwrite column 2 with column 0 before column 2 had been read.
  columns.MoveColumns(0, 3, 2);
  for (uint16_t column = 0; column < 4; ++column) {
    EXPECT_EQ(columns.Find(column + 2)->WidthPx(), 20 + column);
    EXPECT_EQ(At(7, column + 2), column);
  }
  EXPECT_EQ(columns.Find(0), nullptr);
  EXPECT_EQ(columns.Find(1), nullptr);
  EXPECT_EQ(columns.Count(), 4);
  EXPECT_EQ(cells.Count(), 4);
}

TEST_F(LineOperations, CopiedColumnsKeepTheirSourcesAndReadThemBeforeOverwriting) {
  for (uint16_t column = 0; column < 3; ++column) {
    columns.GetItem(column)->SetWidthPx(30 + column);
    Put(0, column, column);
  }
  columns.GetItem(0)->SetFontItalic(true);
  // Target 1..3 overlaps source 0..2, so a plain ascending copy would spread column 0 over all the
  // targets. Column 0 lies outside the target and must keep its width and cell.
  columns.CopyColumns(0, 2, 1);
  EXPECT_EQ(columns.Find(0)->WidthPx(), 30);
  for (uint16_t column = 0; column < 3; ++column) {
    EXPECT_EQ(columns.Find(column + 1)->WidthPx(), 30 + column);
    EXPECT_EQ(At(0, column + 1), column);
  }
  EXPECT_TRUE(columns.Find(1)->FontItalic());
  EXPECT_EQ(At(0, 0), 0);
}

TEST_F(LineOperations, RangesEndingBeforeTheyStartDoNothing) {
  Put(4, 4, 4);
  // Swapping the ends instead of ignoring the range would take in row 4 or column 4, where the
  // only cell lies.
  rows.DeleteRows(5, 4);
  columns.DeleteColumns(5, 4);
  rows.MoveRows(5, 4, 0);
  columns.CopyColumns(3, 2, 9);
  EXPECT_EQ(At(4, 4), 4);
  EXPECT_EQ(cells.Count(), 1);
}

TEST_F(LineOperations, RangeRectanglesFollowInsertedAndDeletedRows) {
  TRange& range = book.Ranges.Add();
  range.AddRect(1, 2, 1, 2);  // B2:C3
  rows.InsertRows(0, 2);
  EXPECT_EQ(range.Rect(0), (TRangeRect{3, 4, 1, 2, 0}));  // B4:C5
  // Deleting rows 0..1 brings the rectangle from rows 3..4 to 1..2. Deleting row 1 then takes its
  // first row, and the remaining one moves up, leaving 1..1.
  rows.DeleteRows(0, 1);
  rows.DeleteRows(1, 1);
  EXPECT_EQ(range.Rect(0), (TRangeRect{1, 1, 1, 2, 0}));  // B2:C2
  // Both columns of the rectangle go, so it is removed from the range and not kept as an empty
  // one.
  columns.DeleteColumns(1, 2);
  EXPECT_EQ(range.RectsCount(), 0);
}

// The span first..last is watched while the block from..to moves so that it starts at dest.
// newFirst and newLast count only when kept is true; dropped spans leave them 0.
struct SpanCase {
  const char* name;
  int32_t first, last, from, to, dest;
  bool kept;
  int32_t newFirst, newLast;
};

class LineSpanShift : public ::testing::TestWithParam<SpanCase> {};

TEST_P(LineSpanShift, SpanAfterTheMove) {
  const SpanCase& c = GetParam();
  // ShiftLineSpan changes the span in place, so it works on copies of the constant parameters.
  int32_t first = c.first, last = c.last;
  EXPECT_EQ(ShiftLineSpan(first, last, c.from, c.to, c.dest, 65535), c.kept);
  if (c.kept) {
    EXPECT_EQ(first, c.newFirst);
    EXPECT_EQ(last, c.newLast);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Spans, LineSpanShift,
    ::testing::Values(
        // rows 1..2 after InsertRows(0, 2): rows 1.. moved to 3
        SpanCase{"InsertMovesBothEnds", 1, 2, 1, 65535, 3, true, 3, 4},
        // rows 1..2 after DeleteRows(1, 1): rows 2.. moved to 1
        SpanCase{"DeleteShortens", 1, 2, 2, 65535, 1, true, 1, 1},
        SpanCase{"DeleteDropsADeletedSpan", 1, 1, 2, 65535, 1, false, 0, 0},
        SpanCase{"PushedPastTheEndIsDropped", 65535, 65535, 1, 65535, 3, false, 0, 0},
        SpanCase{"EndPushedPastTheEndIsClamped", 10, 65534, 1, 65535, 3, true, 12, 65535},
        SpanCase{"CoveredByTheBlockIsDropped", 21, 21, 10, 12, 20, false, 0, 0},
        SpanCase{"HoldingTheFirstTargetEndsBeforeIt", 15, 20, 10, 12, 20, true, 15, 19},
        SpanCase{"HoldingTheLastTargetStartsAfterIt", 22, 30, 10, 12, 20, true, 23, 30},
        SpanCase{"BetweenOldAndNewPlaceStays", 15, 16, 10, 12, 20, true, 15, 16},
        SpanCase{"HoldingTheFirstTargetAtZeroIsDropped", 0, 5, 10, 12, 0, false, 0, 0},
        SpanCase{"ElsewhereStays", 100, 200, 10, 12, 20, true, 100, 200}),
    [](const ::testing::TestParamInfo<SpanCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm::xlswriter
