// A worksheet's window options: defaults without their records, the zoom
// made on demand, frozen and split panes, and a frozen sheet as an outside
// reader sees it.
#include <gtest/gtest.h>

#include "gridxls/sheet_window_options.h"
#include "gridxls/template_workbook.h"
#include "gridxls/workbook.h"
#include "gx_record_stream.h"
#include "gx_workbook_stream.h"

namespace qm::gridxls {
namespace {

using test::TBytes;

// Loads the template afresh for a test. Sheet() gives a reference into fBook, so changes made
// through the options land in the workbook that is saved.
class SheetWindowOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::TMemoryStream input(TemplateWorkbookBytes());
    TOle2File file(input);
    file.SelectStream(u"Workbook");
    fBook.LoadFromStream(file);
  }
  TWorkSheet& Sheet() { return fBook.GetWorkSheet(0); }
  TGxWorkbook fBook;
};

TEST_F(SheetWindowOptionsTest, ASheetWithoutWindowRecordsReadsTheDefaults) {
  TWorkbookGlobals globals;
  // The sheet has loaded no records, so reads fall back to defaults and the three writes below are
  // dropped without an error.
  TWorkSheet bare(globals);
  TSheetWindowOptions options(bare);
  EXPECT_FALSE(options.Selected());
  EXPECT_TRUE(options.ShowGridLines());
  EXPECT_TRUE(options.ShowGridHeaders());
  EXPECT_EQ(options.SheetZoom(), 100);
  EXPECT_FALSE(options.IsR1C1());
  // Nothing to change and nowhere to put a zoom or a pane.
  options.SetShowGridLines(false);
  options.SetSheetZoom(50);
  options.FreezePanes(2, 2);
  EXPECT_TRUE(options.ShowGridLines());
  EXPECT_EQ(options.SheetZoom(), 100);
  // FreezePanes must not leave a pane on a sheet that has no window record to carry the frozen
  // flag.
  EXPECT_EQ(bare.Pane(), nullptr);
}

TEST_F(SheetWindowOptionsTest, SettersChangeTheTemplateRecords) {
  TSheetWindowOptions options(Sheet());
  options.SetShowGridLines(false);
  options.SetShowGridHeaders(false);
  options.SetIsR1C1(true);
  EXPECT_FALSE(options.ShowGridLines());
  EXPECT_FALSE(options.ShowGridHeaders());
  EXPECT_TRUE(options.IsR1C1());
  options.SetSheetZoom(150);
  // The record must exist before the zoom is read back, or 100 could be just the default.
  ASSERT_NE(Sheet().Zoom(), nullptr);
  EXPECT_EQ(options.SheetZoom(), 150);
  // A zoom above the limit is not refused but cut to 400.
  options.SetSheetZoom(1000);
  EXPECT_EQ(options.SheetZoom(), 400);
}

TEST_F(SheetWindowOptionsTest, FrozenRowsShowTheRowsBelowThem) {
  TSheetWindowOptions options(Sheet());
  // Rows come first and columns second.
  options.FreezePanes(3, 0);
  ASSERT_NE(Sheet().Pane(), nullptr);
  EXPECT_EQ(Sheet().Pane()->RowSplit(), 3);
  EXPECT_EQ(Sheet().Pane()->ColSplit(), 0);
  // Rows count from zero here: with rows 0 to 2 frozen, the scrolling part starts at row 3.
  EXPECT_EQ(Sheet().Pane()->FirstVisibleRow(), 3);
  EXPECT_EQ(Sheet().Pane()->FirstVisibleCol(), 1);
  EXPECT_TRUE(Sheet().Window2()->IsFrozen());
  // Starting at -1 shows that the getter writes both values, the zero column too.
  int32_t row = -1, col = -1;
  options.GetFrozenPanes(row, col);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(col, 0);
  options.GetSplitWindow(row, col);
  // A frozen pane is not reported as a split. Both values come back 0, though the same record
  // holds the three frozen rows.
  EXPECT_EQ(row + col, 0);

  // Freezing nothing removes the pane record and clears the flag in Window2. The two have to
  // change together.
  options.FreezePanes(0, 0);
  EXPECT_EQ(Sheet().Pane(), nullptr);
  EXPECT_FALSE(Sheet().Window2()->IsFrozen());
  options.GetFrozenPanes(row, col);
  EXPECT_EQ(row + col, 0);
}

TEST_F(SheetWindowOptionsTest, ASplitWindowIsNotFrozen) {
  TSheetWindowOptions options(Sheet());
  // Freezing first means that SplitWindow has two frozen flags to clear, not just a new pane to
  // make.
  options.FreezePanes(2, 2);
  // The horizontal position comes first, unlike FreezePanes, which takes rows first.
  options.SplitWindow(1200, 600);
  ASSERT_NE(Sheet().Pane(), nullptr);
  EXPECT_FALSE(Sheet().Window2()->IsFrozen());
  EXPECT_FALSE(Sheet().Window2()->IsFrozenButNoSplit());
  int32_t x = 0, y = 0;
  options.GetSplitWindow(x, y);
  EXPECT_EQ(x, 1200);
  EXPECT_EQ(y, 600);
  // x and y still hold 1200 and 600, so the getter has to overwrite them with zeros.
  options.GetFrozenPanes(x, y);
  EXPECT_EQ(x + y, 0);
  options.SplitWindow(0, 0);
  EXPECT_EQ(Sheet().Pane(), nullptr);
}

TEST_F(SheetWindowOptionsTest, AnOutsideReaderSeesTheFrozenPanesAndZoom) {
  TSheetWindowOptions options(Sheet());
  options.FreezePanes(2, 1);
  options.SetSheetZoom(75);
  const TBytes saved = test::SavedStream(fBook);
  EXPECT_EQ(static_cast<int64_t>(saved.size()), fBook.TotalSize());
  test::TTempDir dir;
  const test::TPythonRun run = test::FirstSheetAsXlrdReadsIt(
      fBook, dir, "frozen.xls", "s.panes_are_frozen, s.horz_split_pos, s.vert_split_pos, s.scl_mag_factor");
  if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd";
  ASSERT_EQ(run.status, 0) << run.output;
  // xlrd calls the frozen rows horz_split_pos and the frozen columns vert_split_pos, so
  // FreezePanes(2, 1) reads as 2 and 1 after the frozen flag.
  EXPECT_EQ(run.output, "1 2 1 75\n");
}

}  // namespace
}  // namespace qm::gridxls
