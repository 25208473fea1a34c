// A worksheet's manual page breaks: added and removed in its records, one
// record per kind or none, and read by an outside reader.
#include <gtest/gtest.h>

#include "gridxls/page_breaks_sheet.h"
#include "gridxls/template_workbook.h"
#include "gridxls/workbook.h"
#include "gx_record_stream.h"
#include "gx_workbook_stream.h"

namespace qm::gridxls {
namespace {

using test::TBytes;

// Edits the breaks of a worksheet in a template workbook loaded afresh for each test. Breaks makes
// a new TSheetPageBreaks on each call, so whatever one call changes must live in the sheet of
// fBook for the next to see it. CountSaved saves the whole workbook, checks that its announced
// size matches the bytes written and counts the records with one id.
class SheetPageBreaksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::TMemoryStream input(TemplateWorkbookBytes());
    TOle2File file(input);
    file.SelectStream(u"Workbook");
    fBook.LoadFromStream(file);
  }
  TSheetPageBreaks Breaks() { return TSheetPageBreaks(fBook.GetWorkSheet(0)); }
  int64_t CountSaved(uint16_t id) {
    const TBytes saved = test::SavedStream(fBook);
    EXPECT_EQ(static_cast<int64_t>(saved.size()), fBook.TotalSize());
    const std::vector<uint16_t> ids = test::RecordIds(saved);
    return std::count(ids.begin(), ids.end(), id);
  }
  TGxWorkbook fBook;
};

TEST_F(SheetPageBreaksTest, BreaksAreAddedAndRemovedInOneRecordPerKind) {
  EXPECT_FALSE(Breaks().HasHPageBreak(10));
  EXPECT_EQ(CountSaved(xlr::HPAGEBREAKS), 0);
  Breaks().InsertHPageBreak(10);
  // The repeated break is accepted quietly, and both row breaks share a single record.
  Breaks().InsertHPageBreak(10);
  Breaks().InsertHPageBreak(4);
  Breaks().InsertVPageBreak(3);
  EXPECT_TRUE(Breaks().HasHPageBreak(10));
  EXPECT_TRUE(Breaks().HasHPageBreak(4));
  EXPECT_TRUE(Breaks().HasVPageBreak(3));
  EXPECT_FALSE(Breaks().HasVPageBreak(4));
  EXPECT_EQ(CountSaved(xlr::HPAGEBREAKS), 1);
  EXPECT_EQ(CountSaved(xlr::VPAGEBREAKS), 1);

  Breaks().DeleteHPageBreak(10);
  // There is no break at 11, so this must leave the others alone.
  Breaks().DeleteHPageBreak(11);
  EXPECT_FALSE(Breaks().HasHPageBreak(10));
  EXPECT_TRUE(Breaks().HasHPageBreak(4));
  // With the last break of a kind removed, its record disappears too; an empty one is not written.
  Breaks().DeleteHPageBreak(4);
  Breaks().DeleteVPageBreak(3);
  EXPECT_EQ(CountSaved(xlr::HPAGEBREAKS), 0);
  EXPECT_EQ(CountSaved(xlr::VPAGEBREAKS), 0);
}

TEST_F(SheetPageBreaksTest, AnOutsideReaderSeesTheBreaks) {
  Breaks().InsertHPageBreak(20);
  Breaks().InsertHPageBreak(5);
  Breaks().InsertVPageBreak(2);
  test::TTempDir dir;
  const test::TPythonRun run =
      test::FirstSheetAsXlrdReadsIt(fBook, dir, "breaks.xls", "s.horizontal_page_breaks, s.vertical_page_breaks");
  if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd";
  ASSERT_EQ(run.status, 0) << run.output;
  // The breaks were added as 20 and then 5 but are read in ascending order. Each entry is the row
  // or column followed by the first and last position it spans across the sheet.
  EXPECT_EQ(run.output, "[(5, 0, 255), (20, 0, 255)] [(2, 0, 65535)]\n");
}

}  // namespace
}  // namespace qm::gridxls
