// Whole rows and columns: widths and heights with their defaults, hidden
// flags, default formats passed on to the cells, the limits of the sheet,
// and the result as an outside reader sees it.
#include <gtest/gtest.h>

#include "gridxls/rowcol_ops_attributes.h"
#include "gridxls/template_workbook.h"
#include "gridxls/workbook.h"
#include "gx_record_stream.h"
#include "gx_workbook_stream.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;

// Each test starts from a freshly loaded template workbook and works on its first sheet. Changes
// go through a short-lived TRowColAttributes, and the results are read back through another one,
// from the cell list, or from the column and row lists, so what a test sees must have been stored
// in the sheet. Rows and columns are 0-based throughout.
class RowColAttributesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::TMemoryStream input(TemplateWorkbookBytes());
    TOle2File file(input);
    file.SelectStream(u"Workbook");
    fBook.LoadFromStream(file);
  }
  TWorkSheet& Sheet() { return fBook.GetWorkSheet(0); }
  void Put(int32_t row, int32_t col, double value) {
    // The cell goes in with XF -1, no format of its own; the tests below read 15 for such a cell
    // when its row and column have no format.
    Sheet().Cells().CellList().SetValueX2(row, col, {value, -1, false}, {}, false);
  }
  // A new object for each call, so nothing can be remembered between a set and the get that checks
  // it.
  TRowColAttributes Ops() { return TRowColAttributes(Sheet()); }
  int32_t XFAt(int32_t row, int32_t col) { return Sheet().Cells().CellList().GetValue(row, col).XF; }
  TGxWorkbook fBook;
};

TEST_F(RowColAttributesTest, ColumnsWithoutAFormatReadTheDefaults) {
  EXPECT_EQ(Ops().GetColWidth(3), Sheet().DefColWidth());
  EXPECT_FALSE(Ops().GetColHidden(3));
  EXPECT_EQ(Ops().GetColFormat(3), -1);
  Ops().SetColWidth(3, 5000);
  EXPECT_EQ(Ops().GetColWidth(3), 5000);
  // Setting only the width makes a whole column record, which must name a format: -1 (no record)
  // turns into 15.
  EXPECT_EQ(Ops().GetColFormat(3), 15);
  EXPECT_EQ(Sheet().Columns().Count(), 1);
}

TEST_F(RowColAttributesTest, UnhidingAZeroWidthColumnGivesItTheDefaultWidth) {
  Ops().SetColWidth(2, 0);
  Ops().SetColHidden(2, true);
  EXPECT_TRUE(Ops().GetColHidden(2));
  // With true as second argument a hidden column reads as 0. Here the stored width is 0 as well,
  // so column 7 below is what tells the two apart.
  EXPECT_EQ(Ops().GetColWidth(2, true), 0);
  Ops().SetColHidden(2, false);
  EXPECT_FALSE(Ops().GetColHidden(2));
  EXPECT_EQ(Ops().GetColWidth(2), Sheet().DefColWidth());

  // Showing a column that has no record makes none: the count stays at 1, for column 2.
  Ops().SetColHidden(7, false);
  EXPECT_EQ(Sheet().Columns().Count(), 1);
  Ops().SetColHidden(7, true);
  EXPECT_EQ(Ops().GetColWidth(7), Sheet().DefColWidth());
  EXPECT_EQ(Ops().GetColWidth(7, true), 0);
}

TEST_F(RowColAttributesTest, AColumnFormatReachesEveryCellOfTheColumn) {
  Put(0, 4, 1.0);
  Put(9, 4, 2.0);
  // A neighbour in the same row, which must keep 15.
  Put(9, 5, 3.0);
  Ops().SetColFormat(4, 21);
  EXPECT_EQ(Ops().GetColFormat(4), 21);
  EXPECT_EQ(XFAt(0, 4), 21);
  EXPECT_EQ(XFAt(9, 4), 21);
  EXPECT_EQ(XFAt(9, 5), 15);
}

TEST_F(RowColAttributesTest, RowsWithoutARecordReadTheSheetDefault) {
  EXPECT_EQ(Ops().GetRowHeight(40), 255);
  // A sheet built without the template has no default height record to read, and still answers
  // 255.
  TWorkbookGlobals globals;
  TWorkSheet bare(globals);
  EXPECT_EQ(TRowColAttributes(bare).GetRowHeight(0), 255);
  EXPECT_FALSE(Ops().GetRowHidden(40));
  EXPECT_EQ(Ops().GetRowFormat(40), -1);

  Ops().SetRowHeight(40, 600);
  EXPECT_EQ(Ops().GetRowHeight(40), 600);
  // Unlike a column, a row given a height still reports no format.
  EXPECT_EQ(Ops().GetRowFormat(40), -1);
  Ops().SetRowHidden(40, true);
  EXPECT_TRUE(Ops().GetRowHidden(40));
  EXPECT_EQ(Ops().GetRowHeight(40, true), 0);
  // Hiding keeps the stored height, so 600 is there again when the row is shown.
  EXPECT_EQ(Ops().GetRowHeight(40), 600);
  Ops().SetRowHidden(40, false);
  EXPECT_FALSE(Ops().GetRowHidden(40));
}

TEST_F(RowColAttributesTest, ARowFormatReachesEveryCellOfTheRow) {
  Put(3, 0, 1.0);
  Put(3, 200, 2.0);
  Put(4, 0, 3.0);
  Ops().SetRowFormat(3, 22);
  EXPECT_EQ(Ops().GetRowFormat(3), 22);
  EXPECT_EQ(XFAt(3, 0), 22);
  EXPECT_EQ(XFAt(3, 200), 22);
  EXPECT_EQ(XFAt(4, 0), 15);
  // A row past the last cell gets its format too, and no cells.
  Ops().SetRowFormat(60000, 22);
  EXPECT_EQ(Ops().GetRowFormat(60000), 22);
}

TEST_F(RowColAttributesTest, PlacesAndValuesOutsideTheSheetAreRefused) {
  const struct {
    std::function<void()> Call;
    const char16_t* Message;
  } cases[] = {
      {[&] { Ops().GetColWidth(256); }, u"Invalid Column (256)"},
      {[&] { Ops().SetColHidden(-1, true); }, u"Invalid Column (-1)"},
      {[&] { Ops().SetRowHeight(65536, 300); }, u"Invalid Row (65536)"},
      {[&] { Ops().SetRowFormat(-1, 15); }, u"Invalid Row (-1)"},
      {[&] { Ops().SetColWidth(1, 65536); }, u"The index \"65536\" of the property \"ColWidth\" is not in the range 0-65535"},
      {[&] { Ops().SetRowHeight(1, -5); }, u"The index \"-5\" of the property \"RowHeight\" is not in the range 0-65535"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.Call), c.Message);
  // The refused width and height were for column 1 and row 1, both valid places, so this shows
  // that the value is checked before a record is made.
  EXPECT_EQ(Sheet().Columns().Count(), 0);
  EXPECT_FALSE(Sheet().Cells().RowList().HasRow(1));
}

TEST_F(RowColAttributesTest, AnOutsideReaderSeesWidthsHeightsAndHiddenRows) {
  Put(0, 0, 1.0);
  Ops().SetColWidth(1, 5120);
  Ops().SetColHidden(2, true);
  Ops().SetRowHeight(0, 600);
  // Row 1 holds no cells; it reaches the file only through its own row record.
  Ops().SetRowHidden(1, true);
  test::TTempDir dir;
  const test::TPythonRun run = test::FirstSheetAsXlrdReadsIt(
      fBook, dir, "sizes.xls",
      "s.colinfo_map[1].width, s.colinfo_map[2].hidden, s.rowinfo_map[0].height, s.rowinfo_map[1].hidden");
  if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd";
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "5120 1 600 1\n");
}

}  // namespace
}  // namespace qm::gridxls
