// Outline levels: defaults without records, records made on demand, the
// GUTS record kept in step, and the levels as an outside reader sees them.
#include <gtest/gtest.h>

#include "gridxls/biff_fields.h"
#include "gridxls/sheet_options_outline.h"
#include "gridxls/template_workbook.h"
#include "gridxls/workbook.h"
#include "gx_record_stream.h"
#include "gx_workbook_stream.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

class SheetOutlineTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadTemplate(); }
  // A fresh one-sheet workbook.
  void LoadTemplate() {
    platform::TMemoryStream input(TemplateWorkbookBytes());
    TOle2File file(input);
    file.SelectStream(u"Workbook");
    fBook.LoadFromStream(file);
  }
  TWorkSheet& Sheet() { return fBook.GetWorkSheet(0); }
  // The sheet's GUTS data as saved: row levels and column levels (+1).
  std::pair<int32_t, int32_t> SavedGuts() {
    const TBytes saved = test::SavedStream(fBook);
    EXPECT_EQ(static_cast<int64_t>(saved.size()), fBook.TotalSize());
    return GutsOf(saved);
  }
  // The same of the sheet's cells A1:J10 saved as a workbook of their own.
  std::pair<int32_t, int32_t> RangeSavedGuts() {
    return GutsOf(test::SavedBytes([&](TOle2File& file) { fBook.SaveRangeToStream(file, 0, {0, 0, 9, 9}); }));
  }
  static std::pair<int32_t, int32_t> GutsOf(const TBytes& saved) {
    std::pair<int32_t, int32_t> guts{-1, -1};
    for (const test::TRecordSpan& span : test::RecordSpans(saved))
      if (span.Id == xlr::GUTS) {
        guts = {GetWord(saved, static_cast<int32_t>(span.DataPos + 4)),
                GetWord(saved, static_cast<int32_t>(span.DataPos + 6))};
      }
    return guts;
  }
  TGxWorkbook fBook;
};

TEST_F(SheetOutlineTest, LevelsWithoutRecordsReadZeroAndMakeTheirRecords) {
  TSheetOutline outline(Sheet());
  EXPECT_EQ(outline.GetRowOutlineLevel(4), 0);
  EXPECT_EQ(outline.GetColOutlineLevel(4), 0);
  EXPECT_EQ(SavedGuts(), (std::pair<int32_t, int32_t>{0, 0}));
  outline.SetRowOutlineLevel(4, 2);
  outline.SetColOutlineLevel(3, 1);
  EXPECT_EQ(outline.GetRowOutlineLevel(4), 2);
  EXPECT_EQ(outline.GetColOutlineLevel(3), 1);
  EXPECT_TRUE(Sheet().Cells().RowList().HasRow(4));
  ASSERT_EQ(Sheet().Columns().Count(), 1);
  EXPECT_EQ(Sheet().Columns().Item(0)->Width, Sheet().DefColWidth());
  EXPECT_EQ(Sheet().Columns().Item(0)->XF, 15);
  EXPECT_EQ(SavedGuts(), (std::pair<int32_t, int32_t>{3, 2}));
  outline.SetRowOutlineLevel(4, 0);
  EXPECT_EQ(SavedGuts(), (std::pair<int32_t, int32_t>{0, 2}));
}

// The gutters are sized from the rows and columns the sheet has when it is
// saved, not from those it had when the levels were set, nor from those it
// had at a save before the deletion; a range saved alone gets them as the
// whole sheet does.
TEST_F(SheetOutlineTest, DeletedOutlinedRowsAndColumnsLeaveNoGutter) {
  struct TCase {
    const char* deleted;
    uint16_t row, row_count, col, col_count;
    std::pair<int32_t, int32_t> guts;
  } const cases[] = {
      {"nothing", 0, 0, 0, 0, {3, 2}},
      {"the row", 4, 1, 0, 0, {0, 2}},
      {"the column", 0, 0, 3, 1, {3, 0}},
      {"both", 4, 1, 3, 1, {0, 0}},
      {"rows and columns around them", 2, 5, 1, 4, {0, 0}},
      {"rows and columns before them", 0, 2, 0, 2, {3, 2}},
  };
  for (const bool range : {false, true})
    for (const bool saved_before : {false, true})
      for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(range ? "range" : "whole") + (saved_before ? ", saved before the deletion" : "") +
                     ": " + c.deleted);
        const auto saved_guts = [&] { return range ? RangeSavedGuts() : SavedGuts(); };
        LoadTemplate();
        TSheetOutline outline(Sheet());
        outline.SetRowOutlineLevel(4, 2);
        outline.SetColOutlineLevel(3, 1);
        if (saved_before) {
          EXPECT_EQ(saved_guts(), (std::pair<int32_t, int32_t>{3, 2}));
        }
        fBook.DeleteRowsAndCols(0, c.row, c.row_count, c.col, c.col_count);
        EXPECT_EQ(saved_guts(), c.guts);
      }
}

TEST_F(SheetOutlineTest, ASheetWithoutGutsGetsOne) {
  TWorkbookGlobals globals;
  TWorkSheet bare(globals);
  TSheetOutline outline(bare);
  outline.SetRowOutlineLevel(0, 7);
  EXPECT_EQ(outline.GetRowOutlineLevel(0), 7);
  EXPECT_EQ(MessageOf([&] { outline.SetRowOutlineLevel(0, 8); }),
            u"The index \"8\" of the property \"OutlineLevel\" is not in the range 0-7");
  EXPECT_EQ(MessageOf([&] { outline.SetColOutlineLevel(256, 1); }), u"Invalid Column (256)");
}

TEST_F(SheetOutlineTest, AnOutsideReaderSeesTheLevels) {
  Sheet().Cells().CellList().SetValueX2(1, 0, {1.0, -1, false}, {}, false);
  TSheetOutline outline(Sheet());
  outline.SetRowOutlineLevel(1, 2);
  outline.SetColOutlineLevel(2, 1);
  test::TTempDir dir;
  const test::TPythonRun run = test::FirstSheetAsXlrdReadsIt(
      fBook, dir, "outline.xls", "s.rowinfo_map[1].outline_level, s.colinfo_map[2].outline_level");
  if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd";
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "2 1\n");
}

}  // namespace
}  // namespace qm::gridxls
