// The template workbook: what it holds, new sheets made from it, and
// workbooks started from it that outside readers open.
#include <gtest/gtest.h>

#include "gridxls/template_workbook.h"
#include "gridxls/workbook.h"
#include "gx_record_stream.h"
#include "gx_workbook_stream.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

// gtest makes a new fixture for each test, so fBook starts as a plain load of the template bytes
// every time and no test sees another's changes. SetUp goes through the whole load path: bytes,
// memory stream, compound file, Workbook stream, TGxWorkbook. The tests change the loaded book
// through its sheets and globals, save it with the helpers in test, and compare record ids, raw
// bytes or the output of Python readers.
class TemplateWorkbookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::TMemoryStream input(TemplateWorkbookBytes());
    TOle2File file(input);
    // The stream has to be selected before LoadFromStream, which reads from whatever the compound
    // file has open.
    file.SelectStream(u"Workbook");
    fBook.LoadFromStream(file);
  }
  TGxWorkbook fBook;
};

TEST_F(TemplateWorkbookTest, HoldsOneEmptySheetWithTheStandardFormats) {
  ASSERT_EQ(fBook.SheetCount(), 1);
  EXPECT_EQ(fBook.Globals().SheetName(0), u"Sheet1");
  EXPECT_EQ(fBook.Globals().Fonts().Count(), 4);
  EXPECT_EQ(fBook.Globals().Formats().Count(), 8);
  // The same 21 comes back twice below, as XF records in the saved stream and as the length of
  // xlrd's xf_list, so a changed template must be followed in all three places.
  EXPECT_EQ(fBook.Globals().XF().Count(), 21);
  EXPECT_FALSE(fBook.Globals().Is1904());
  TWorkSheet& sheet = fBook.GetWorkSheet(0);
  EXPECT_EQ(sheet.DefColWidth(), 2344);
  EXPECT_EQ(sheet.DefRowHeight(), 255);
  EXPECT_TRUE(sheet.Selected());
  EXPECT_EQ(sheet.Cells().RowList().Count(), 0);
  // 44 is a format id and not a position, since the list holds only 8 formats. Only the first six
  // characters are compared.
  EXPECT_EQ(fBook.Globals().Formats().GetFormat(44).substr(0, 6), u"_(\"$\"*");
}

TEST_F(TemplateWorkbookTest, SavesItsRecordsBackInTheirOrder) {
  const TBytes saved = test::SavedStream(fBook);
  const std::vector<uint16_t> ids = test::RecordIds(saved);
  // The search starts one past the beginning because the first id is the BOF of the globals; from
  // begin() it would stop there and sheetStart would be 0.
  const std::size_t sheetStart = static_cast<std::size_t>(
      std::find(ids.begin() + 1, ids.end(), xlr::BOF) - ids.begin());
  // The tab-id record and the sheet's index are made again by whoever
  // needs them, and the dimensions come from the cells.
  const std::vector<uint16_t> sheet(ids.begin() + static_cast<std::ptrdiff_t>(sheetStart), ids.end());
  const std::vector<uint16_t> expected{0x0809, 0x000D, 0x000C, 0x000F, 0x0011, 0x0010, 0x005F, 0x002A,
                                       0x002B, 0x0082, 0x0080, 0x0225, 0x0081, 0x0014, 0x0015, 0x0083,
                                       0x0084, 0x00A1, 0x0055, 0x0200, 0x023E, 0x001D, 0x00EF, 0x000A};
  EXPECT_EQ(sheet, expected);
  EXPECT_EQ(std::count(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(sheetStart), 0x00E0), 21);
  TGxWorkbook again;
  test::LoadWorkbook(again, saved);
  // Loading and saving must reach a fixed point: a second save gives the same bytes, which also
  // covers the record bodies that the id list above leaves out.
  EXPECT_EQ(test::SavedStream(again), saved);
}

TEST_F(TemplateWorkbookTest, NewSheetsComeFromTheTemplateWithFreeNames) {
  // This frees the name Sheet1, so the two new sheets can take Sheet1 and Sheet2.
  fBook.Globals().SetSheetName(0, u"Sheet");
  // The 7.0 marks the old sheet. It turns up at index 2 after the insert, while the new sheet at
  // index 0 has no rows, so the new sheets are not copies of it.
  fBook.GetWorkSheet(0).Cells().CellList().SetValueX2(0, 0, {7.0, -1, false}, {}, false);
  fBook.InsertSheets(-1, 0, 2);
  ASSERT_EQ(fBook.SheetCount(), 3);
  EXPECT_EQ(fBook.Globals().SheetName(0), u"Sheet2");
  EXPECT_EQ(fBook.Globals().SheetName(1), u"Sheet1");
  EXPECT_EQ(fBook.GetWorkSheet(0).Cells().RowList().Count(), 0);
  EXPECT_EQ(std::get<double>(fBook.GetWorkSheet(2).Cells().CellList().GetValue(0, 0).Value), 7.0);
  // With three sheets a source runs from -1, the template, to 2, while a destination may also be
  // 3, the place after the last sheet.
  EXPECT_EQ(MessageOf([&] { fBook.InsertSheets(3, 0, 1); }), u"Sheet number \"3\" invalid. Must be between -1 and 2");
  EXPECT_EQ(MessageOf([&] { fBook.InsertSheets(-1, 4, 1); }), u"Sheet number \"4\" invalid. Must be between 0 and 3");
  fBook.SetActiveSheet(1);
  // Sheet 2 is the template's own sheet, which was selected on load, so making sheet 1 active must
  // also clear the old selection.
  EXPECT_FALSE(fBook.GetWorkSheet(2).Selected());
  EXPECT_TRUE(fBook.GetWorkSheet(1).Selected());
  EXPECT_EQ(fBook.ActiveSheet(), 1);
}

TEST_F(TemplateWorkbookTest, ZoomPaneAndHeaderRecordsAreMadeWhereTheSheetKeepsThem) {
  TWorkSheet& sheet = fBook.GetWorkSheet(0);
  EXPECT_EQ(sheet.Zoom(), nullptr);
  sheet.AddZoomRecord();
  ASSERT_NE(sheet.Zoom(), nullptr);
  EXPECT_EQ(sheet.Zoom()->Zoom(), 100);
  sheet.SetPaneRecord(true);
  ASSERT_NE(sheet.Pane(), nullptr);
  sheet.SetPageHeaderFooter(sheet.PageHeader(), u"Key words of &F");
  TBytes saved = test::SavedStream(fBook);
  // The reported size must match the bytes written once the zoom and pane records are in and the
  // header has grown.
  EXPECT_EQ(static_cast<int64_t>(saved.size()), fBook.TotalSize());
  std::vector<uint16_t> ids = test::RecordIds(saved);
  const auto window2 = std::find(ids.begin(), ids.end(), xlr::WINDOW2);
  ASSERT_NE(window2, ids.end());
  // PANE comes before SCL although the zoom was added first: the place in the sheet decides the
  // order, not the order of the calls.
  EXPECT_EQ(*(window2 + 1), xlr::PANE);
  EXPECT_EQ(*(window2 + 2), xlr::SCL);

  TGxWorkbook again;
  test::LoadWorkbook(again, saved);
  EXPECT_EQ(again.GetWorkSheet(0).PageHeader()->Text(), u"Key words of &F");
  sheet.SetPaneRecord(false);
  EXPECT_EQ(sheet.Pane(), nullptr);
  saved = test::SavedStream(fBook);
  ids = test::RecordIds(saved);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), xlr::PANE), 0);
}

TEST_F(TemplateWorkbookTest, AWorkbookStartedFromItOpensInOutsideReaders) {
  // Sheet1 is taken and plain Sheet is free, so the new second sheet is called Sheet, as xlrd
  // reports below.
  fBook.InsertSheets(-1, 1, 1);
  TCellList& cells = fBook.GetWorkSheet(0).Cells().CellList();
  cells.SetValueX2(0, 0, {std::u16string(u"key word"), -1, false}, {}, false);
  cells.SetValueX2(0, 1, {38.25, -1, false}, {}, false);
  cells.SetValueX2(1, 0, {std::u16string(u"\u00E9t\u00E9"), -1, false}, {}, false);
  cells.SetValueX2(1, 1, {0.000001, -1, false}, {}, false);
  fBook.GetWorkSheet(0).MergeCells(2, 0, 3, 1);
  // This area shares cell (3, 1) with the one before, so the two become one: rows 2 to 3, columns
  // 0 to 2. xlrd gives ends one past the last, hence (2, 4, 0, 3).
  fBook.GetWorkSheet(0).MergeCells(3, 1, 3, 2);
  test::TTempDir dir;
  const std::string path = dir.File("new.xls");
  test::WriteFile(path, test::SavedFile(fBook));

  // DEFECT_INCORRECT makes olefile raise on a malformed container. A stream of 4096 bytes or more
  // is stored in ordinary sectors, not in the mini stream.
  const std::string structure =
      "import sys, olefile\n"
      "ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)\n"
      "print(ole.listdir(), ole.get_size('Workbook') >= 4096)\n";
  const test::TPythonRun ole = test::RunPython("olefile", structure, path);
  if (ole.available) {
    ASSERT_EQ(ole.status, 0) << ole.output;
    EXPECT_EQ(ole.output, "[['Workbook']] True\n");
  }
  const std::string cellsScript =
      "import sys, xlrd\n"
      "book = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
      "print(book.sheet_names())\n"
      "sheet = book.sheet_by_index(0)\n"
      "for r in range(sheet.nrows):\n"
      "  print(ascii(sheet.row_values(r)), sheet.cell_xf_index(r, 0))\n"
      "print(book.sheet_by_index(1).nrows, len(book.xf_list), book.font_list[0].name, sheet.merged_cells)\n";
  const test::TPythonRun run = test::RunPython("xlrd", cellsScript, path);
  // A missing olefile only passes over its own check, but without xlrd the test is reported as
  // skipped.
  if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd";
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output,
            "['Sheet1', 'Sheet']\n"
            "['key word', 38.25, ''] 15\n"
            "['\\xe9t\\xe9', 1e-06, ''] 15\n"
            "['', '', ''] 15\n"
            "['', '', ''] 15\n"
            "0 21 Arial [(2, 4, 0, 3)]\n");
}

}  // namespace
}  // namespace qm::gridxls
