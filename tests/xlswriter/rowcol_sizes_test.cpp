// Row heights and column widths in units and pixels, hidden lines, outline
// levels, which changes keep a line object, and clearing lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/xlswriter/cells_test_workbook.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_measures.h"

namespace qm::xlswriter {
namespace {

using testing::TCellsTestWorkbook;

// Checks the sizes, flags and levels of single rows and columns, and when such a line is stored at
// all. The tests change a line through the handle that GetItem gives, then use Find and Count to
// see what was kept, since a handle can exist for a line that is not stored. Two tables set a size
// in one unit and read it back in both. The remaining tests share a fixture that gives each of
// them a new workbook.
struct WidthCase {
  const char* name;
  bool byPixels;  // else by characters
  double given;
  int32_t widthPx;
  double width;
};

class ColumnWidthConversions : public ::testing::TestWithParam<WidthCase> {};

TEST_P(ColumnWidthConversions, WidthInCharactersAndPixelsAtNinetySixPixelsPerInch) {
  TCellsTestWorkbook book;
  const WidthCase& c = GetParam();
  auto column = book.Columns().GetItem(1);
  // The table holds both units as double, so pixel entries must be whole numbers to survive this
  // cast.
  if (c.byPixels)
    column->SetWidthPx(static_cast<int32_t>(c.given));
  else
    column->SetWidth(c.given);
  EXPECT_EQ(column->WidthPx(), c.widthPx);
  // Four-decimal entries such as 0.9174 need a tolerance, but it must stay tight enough to tell
  // 8.43 from 59/7 = 8.4286.
  EXPECT_NEAR(column->Width(), c.width, 1e-4);
}

// From one character up, pixels are 7 * characters + 5: 20 gives 145, and 100 pixels give 95/7.
// Below that the rule differs, as 11 pixels would otherwise give 6/7 and not 0.9174. A width set
// in characters reads back as given: 8.43 stays 8.43 although its 64 pixels alone would give 59/7.
INSTANTIATE_TEST_SUITE_P(
    Widths, ColumnWidthConversions,
    ::testing::Values(WidthCase{"Px64", true, 64, 64, 59.0 / 7}, WidthCase{"Px12", true, 12, 12, 1.0},
                      WidthCase{"Px11", true, 11, 11, 0.9174}, WidthCase{"Px0", true, 0, 0, 0.0},
                      WidthCase{"Px100", true, 100, 100, 95.0 / 7}, WidthCase{"Chars1", false, 1.0, 12, 1.0},
                      WidthCase{"CharsHalf", false, 0.5, 6, 0.5},
                      WidthCase{"Chars8_43", false, 8.43, 64, 8.43},
                      WidthCase{"Chars20", false, 20.0, 145, 20.0}),
    [](const ::testing::TestParamInfo<WidthCase>& info) { return std::string(info.param.name); });

// Whichever unit given is in, heightPx and height are what the two getters must return afterwards.
struct HeightCase {
  const char* name;
  bool byPixels;  // else by points
  double given;
  int32_t heightPx;
  double height;
};

class RowHeightConversions : public ::testing::TestWithParam<HeightCase> {};

TEST_P(RowHeightConversions, HeightInPointsAndPixelsAtNinetySixPixelsPerInch) {
  TCellsTestWorkbook book;
  const HeightCase& c = GetParam();
  auto row = book.Rows().GetItem(9);
  if (c.byPixels)
    row->SetHeightPx(static_cast<int32_t>(c.given));
  else
    row->SetHeight(c.given);
  EXPECT_EQ(row->HeightPx(), c.heightPx);
  EXPECT_DOUBLE_EQ(row->Height(), c.height);
}

// A point is 96/72 pixel, so 12.75 points make 17 pixels and 30 pixels make 22.5 points. The
// height in points is kept as set: 9.375 reads back unchanged although its 12 pixels would be 9
// points.
INSTANTIATE_TEST_SUITE_P(
    Heights, RowHeightConversions,
    ::testing::Values(HeightCase{"Points15", false, 15.0, 20, 15.0},
                      HeightCase{"Points12_75", false, 12.75, 17, 12.75},
                      HeightCase{"Points9_375", false, 9.375, 12, 9.375},  // 12.5 px rounds to even
                      HeightCase{"Points9_75", false, 9.75, 13, 9.75},
                      HeightCase{"Px30", true, 30, 30, 22.5}),
    [](const ::testing::TestParamInfo<HeightCase>& info) { return std::string(info.param.name); });

class LineObjects : public ::testing::Test {
protected:
  TCellsTestWorkbook book;
  TRows& rows = book.Rows();
  TColumns& columns = book.Columns();
};

TEST_F(LineObjects, NewLinesHaveTheDefaultSizes) {
  auto column = columns.GetItem(0);
  EXPECT_EQ(column->WidthPx(), 64);
  EXPECT_DOUBLE_EQ(column->Width(), 59.0 / 7);
  auto row = rows.GetItem(0);
  EXPECT_EQ(row->HeightPx(), 17);
  EXPECT_DOUBLE_EQ(row->Height(), 12.75);
  // Asked after the getters above, so reading a size must not mark the row as changed.
  EXPECT_FALSE(row->Changed());
  EXPECT_FALSE(row->SizeChanged());
  EXPECT_EQ(row->XFTableIndex(), book.DefaultXF());
}

TEST_F(LineObjects, SettingTheCurrentWidthKeepsNoColumn) {
  // 64 pixels is already the default width, so nothing changes and no column is stored. 80 differs
  // and stores one.
  columns.GetItem(3)->SetWidthPx(64);
  EXPECT_EQ(columns.Count(), 0);
  columns.GetItem(3)->SetWidthPx(80);
  EXPECT_EQ(columns.Count(), 1);
  EXPECT_TRUE(columns.Find(3)->SizeChanged());
  EXPECT_TRUE(columns.Find(3)->Changed());
}

TEST_F(LineObjects, HiddenColumnShowsNoWidthButKeepsIt) {
  auto column = columns.GetItem(2);
  column->SetWidthPx(90);
  // Hiding affects only the visible sizes. The set width stays beside the flag, which is why
  // showing the column again brings 90 back.
  column->SetHidden(true);
  EXPECT_EQ(column->VisibleWidthPx(), 0);
  EXPECT_EQ(column->VisibleWidth(), 0);
  EXPECT_EQ(column->WidthPx(), 90);
  column->SetHidden(false);
  EXPECT_EQ(column->VisibleWidthPx(), 90);
}

TEST_F(LineObjects, HidingKeepsARowShowingDoesNot) {
  // A row is shown by default, so this changes nothing and must not store a row.
  rows.GetItem(4)->SetHidden(false);
  EXPECT_EQ(rows.Count(), 0);
  rows.GetItem(4)->SetHidden(true);
  EXPECT_EQ(rows.Count(), 1);
  EXPECT_EQ(rows.Find(4)->VisibleHeightPx(), 0);
  EXPECT_DOUBLE_EQ(rows.Find(4)->VisibleHeight(), 0);
}

TEST_F(LineObjects, OutlineLevelStaysWithinZeroToSeven) {
  auto row = rows.GetItem(1);
  // Already at level 0, so the call has no effect and stores no row either.
  row->DecOutlineLevel();
  EXPECT_EQ(rows.Count(), 0);
  for (int i = 0; i < 8; ++i) row->IncOutlineLevel();
  EXPECT_EQ(row->OutlineLevel(), 7);
  EXPECT_EQ(rows.Count(), 1);
  // The eighth increment above was ignored and not counted, so a single decrement leads from 7 to
  // 6.
  row->DecOutlineLevel();
  EXPECT_EQ(row->OutlineLevel(), 6);
}

TEST_F(LineObjects, ColumnsPastTheLastColumnOfASheetAreRefused) {
  EXPECT_EQ(columns.GetItem(255)->Index(), 255);
  try {
    columns.GetItem(256);
    FAIL() << "no exception";
  } catch (const EXLSError& e) {
    EXPECT_EQ(e.ErrorCode(), TXLSErrorCode::EXLS_BADROWCOL);
  }
  // Rows have their own, higher limit: 65535 is a valid row, while columns end at 255.
  EXPECT_EQ(rows.GetItem(65535)->Index(), 65535);
}

TEST_F(LineObjects, AutoFitLeavesTheHeightToTheReader) {
  auto row = rows.GetItem(5);
  row->SetHeight(30);
  // Only the mark of a set size is taken back; the height of 30 itself stays readable.
  row->AutoFit();
  EXPECT_FALSE(row->SizeChanged());
  EXPECT_DOUBLE_EQ(row->Height(), 30);
}

TEST_F(LineObjects, AssignCopiesSizeHiddenFlagFormatAndOutlineLevel) {
  rows.GetItem(1)->SetHeight(30);
  rows.GetItem(1)->SetHidden(true);
  rows.GetItem(1)->SetFontBold(true);
  rows.GetItem(1)->IncOutlineLevel();
  // Row 8 has had nothing set before, so the values checked below can only come from row 1.
  rows.GetItem(8)->Assign(*rows.Find(1));
  const TRow& copy = *rows.Find(8);
  EXPECT_DOUBLE_EQ(copy.Height(), 30);
  EXPECT_TRUE(copy.Hidden());
  EXPECT_TRUE(copy.FontBold());
  EXPECT_EQ(copy.OutlineLevel(), 1);
}

TEST_F(LineObjects, ClearingRowsResetsTheirObjectsAndDeletesTheirCells) {
  TCells& cells = book.Cells();
  rows.GetItem(2)->SetHeight(40);
  rows.GetItem(2)->SetFontBold(true);
  rows.GetItem(2)->IncOutlineLevel();
  rows.GetItem(6)->SetHeight(40);
  cells.GetItem(2, 3)->SetValue(TCellValue(1.0));
  cells.GetItem(3, 3)->SetValue(TCellValue(1.0));
  cells.GetItem(6, 3)->SetValue(TCellValue(1.0));
  // Clearing moves nothing, unlike deleting: row 6 keeps its place, height and cell. Row 2 keeps
  // its object with default size and format but also its outline level, and row 3 loses its cell
  // although no line object was set up for it.
  rows.ClearRows(2, 3);
  ASSERT_NE(rows.Find(2), nullptr);
  EXPECT_EQ(rows.Find(2)->HeightPx(), 17);
  EXPECT_EQ(rows.Find(2)->XFTableIndex(), book.DefaultXF());
  EXPECT_EQ(rows.Find(2)->OutlineLevel(), 1);
  EXPECT_DOUBLE_EQ(rows.Find(6)->Height(), 40);
  EXPECT_EQ(cells.Find(2, 3), nullptr);
  EXPECT_EQ(cells.Find(3, 3), nullptr);
  EXPECT_NE(cells.Find(6, 3), nullptr);
  // The range ends before it starts, so it does nothing; with the ends swapped it would clear row
  // 6.
  rows.ClearRows(6, 5);
  EXPECT_NE(cells.Find(6, 3), nullptr);
}

TEST_F(LineObjects, ClearingAColumnThroughItsHandleKeepsTheHandleUsable) {
  TCells& cells = book.Cells();
  auto column = columns.GetItem(4);
  column->SetWidthPx(100);
  cells.GetItem(0, 4)->SetValue(TCellValue(1.0));
  cells.GetItem(9, 4)->SetValue(TCellValue(1.0));
  // The handle must go on standing for column 4 after the clear: the width set through it below
  // has to show up in Find(4).
  column->Clear();
  EXPECT_EQ(cells.Count(), 0);
  EXPECT_EQ(column->WidthPx(), 64);
  column->SetWidthPx(70);
  EXPECT_EQ(columns.Find(4)->WidthPx(), 70);
}

}  // namespace
}  // namespace qm::xlswriter
