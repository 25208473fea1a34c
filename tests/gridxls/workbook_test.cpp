// The workbook stream: sections loaded and written back in their order with
// sheet offsets that match, a saved workbook that loads and saves to the
// same bytes, visibility checks, and cells an outside reader reads back
// with their values and types.
#include <gtest/gtest.h>

#include "gridxls/biff_fields.h"
#include "gridxls/workbook.h"
#include "gx_record_stream.h"
#include "gx_workbook_stream.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

// Each test gets a fresh, empty workbook, so an edit in one cannot reach the next. Sheets, rows
// and columns are counted from 0 throughout these tests.
class WorkbookTest : public ::testing::Test {
 protected:
  void Load(const test::TWorkbookStreamOptions& options = {}) {
    test::LoadWorkbook(fBook, test::WorkbookStream(options));
  }
  // Load must have run first, because this reaches into the first worksheet of fBook. Edits
  // through the returned reference are edits to the workbook and show in its next save.
  TCellList& Cells() { return fBook.GetWorkSheet(0).Cells().CellList(); }
  TGxWorkbook fBook;
};

TEST_F(WorkbookTest, ALoadedWorkbookShowsItsSheetsAndCells) {
  Load();
  ASSERT_EQ(fBook.SheetCount(), 2);
  EXPECT_TRUE(fBook.IsWorksheet(0));
  EXPECT_FALSE(fBook.IsWorksheet(1));
  EXPECT_EQ(fBook.Globals().SheetName(1), u"Chart");
  EXPECT_EQ(MessageOf([&] { fBook.GetWorkSheet(1); }), u"Invalid sheet: Chart");
  EXPECT_EQ(std::get<std::u16string>(Cells().GetValue(0, 0).Value), u"\u03B2eta");
  EXPECT_EQ(std::get<double>(Cells().GetValue(0, 1).Value), 12.5);
  EXPECT_EQ(Cells().GetValue(0, 2).XF, 16);
  EXPECT_EQ(std::get<double>(Cells().GetValue(1, 1).Value), 2.0);
  EXPECT_EQ(std::get<bool>(Cells().GetValue(1, 2).Value), true);
  // A formula cell answers with its stored result, here a text, and only IsFormula tells it from a
  // plain text cell.
  const TXlsCellValue formula = Cells().GetValue(1, 3);
  EXPECT_TRUE(formula.IsFormula);
  EXPECT_EQ(std::get<std::u16string>(formula.Value), u"five");
  // 2344 is 8 times 293, the same step per character that turns a width of 10 into 2930 in the
  // column width test below.
  EXPECT_EQ(fBook.GetWorkSheet(0).DefColWidth(), 2344);
  EXPECT_EQ(fBook.GetWorkSheet(0).OriginalDimensions().LastCol, 4);
}

TEST_F(WorkbookTest, SavingWritesTheSectionsInOrderWithTheirOffsets) {
  Load();
  const TBytes saved = test::SavedStream(fBook);
  EXPECT_EQ(static_cast<int64_t>(saved.size()), fBook.TotalSize());
  // Each bound sheet points at its section's BOF.
  std::vector<uint32_t> offsets;
  // The data of a BOUNDSHEET record begins with the four-byte stream offset of its section, so the
  // number read at DataPos is where that sheet has to start.
  for (const test::TRecordSpan& record : test::RecordSpans(saved))
    if (record.Id == xlr::BOUNDSHEET) offsets.push_back(GetCardinal(saved, static_cast<int32_t>(record.DataPos)));
  ASSERT_EQ(offsets.size(), 2u);
  EXPECT_EQ(GetWord(saved, static_cast<int32_t>(offsets[0])), xlr::BOF);
  // Six bytes in, past the record id, the length and the version of two bytes each, a BOF record
  // holds its section type: 0x0010 for a worksheet, 0x0020 for a chart.
  EXPECT_EQ(GetWord(saved, static_cast<int32_t>(offsets[0] + 6)), 0x0010);
  EXPECT_EQ(GetWord(saved, static_cast<int32_t>(offsets[1] + 6)), 0x0020);

  const std::vector<uint16_t> ids = test::RecordIds(saved);
  // The search starts at the second record because the first is the BOF of the globals; from
  // ids.begin() it would stop there and compare the globals too.
  const std::vector<uint16_t> sheet(std::find(ids.begin() + 1, ids.end(), xlr::BOF), ids.end());
  // Order matters here: 0x0207 holds the text result of the formula in 0x0006 and has to follow
  // it. The first 0x000A closes the worksheet and the second 0x0809 opens the chart.
  const std::vector<uint16_t> expected{0x0809, 0x000D, 0x0055, 0x007D, 0x0200, 0x0208, 0x0208, 0x00FD,
                                       0x027E, 0x0203, 0x00BD, 0x0205, 0x0006, 0x0207, 0x023E, 0x00E5,
                                       0x000A, 0x0809, 0x1001, 0x1002, 0x000A};
  EXPECT_EQ(sheet, expected);
}

TEST_F(WorkbookTest, ASavedWorkbookLoadsAndSavesToTheSameBytes) {
  Load();
  Cells().SetValueX2(4, 6, {std::u16string(u"added"), -1, false}, {}, false);
  // Number replaces text in this cell while the line above adds a new text elsewhere, so the
  // strings as well as the cells differ from the fixture before the byte comparison.
  Cells().SetValueX2(0, 0, {1.0 / 3.0, -1, false}, {}, false);
  const TBytes first = test::SavedStream(fBook);
  TGxWorkbook again;
  test::LoadWorkbook(again, first);
  EXPECT_EQ(std::get<std::u16string>(again.GetWorkSheet(0).Cells().CellList().GetValue(4, 6).Value), u"added");
  EXPECT_EQ(test::SavedStream(again), first);
}

TEST_F(WorkbookTest, OnlySheetsTheGlobalsListAreRead) {
  test::TWorkbookStreamOptions options;
  options.AfterLastSheet = [](TBytes& s) {
    // A complete but empty worksheet section: the BOF data gives version 0x0600 and type 0x0010,
    // and an EOF record closes it. No bound sheet points at it, so the count stays at 2.
    test::AppendRecord(s, 0x0809, {0, 6, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    test::AppendRecord(s, 0x000A, {});
  };
  Load(options);
  EXPECT_EQ(fBook.SheetCount(), 2);
}

TEST_F(WorkbookTest, AStrayRecordLeavesNoHalfLoadedWorkbook) {
  TBytes stream = test::WorkbookStream();
  TBytes stray;
  test::AppendRecord(stray, 0x1234, {1, 2});
  // The stray record lands at a section start, outside any BOF and EOF pair. It is six bytes long,
  // four of header and two of data, and moves everything behind it by that much.
  stream.insert(stream.begin() + static_cast<std::ptrdiff_t>(test::SectionStart(stream, 1)), stray.begin(),
                stray.end());
  EXPECT_EQ(MessageOf([&] { test::LoadWorkbook(fBook, stream); }), u"Error reading Excel records. File invalid");
  // A failed load has to leave both the section list and the globals empty; if one kept its
  // sheets, the two counts would disagree.
  EXPECT_EQ(fBook.SheetCount(), 0);
  EXPECT_EQ(fBook.Globals().SheetCount(), 0);
}

// Other writers leave a hidden sheet selected, or active: the workbook is
// read, the first visible sheet shown, and it saves again. Only a workbook
// with no visible sheet is refused, saying so.
TEST_F(WorkbookTest, AWorkbookWithAHiddenSheetSelectedOpensOnItsFirstVisibleSheet) {
  Load();
  TBytes hidden_first = test::SavedStream(fBook);
  std::vector<std::size_t> boundsheets;
  for (const test::TRecordSpan& record : test::RecordSpans(hidden_first))
    if (record.Id == xlr::BOUNDSHEET) boundsheets.push_back(record.DataPos);
  ASSERT_EQ(boundsheets.size(), 2u);
  ASSERT_TRUE(fBook.GetWorkSheet(0).Selected()) << "the fixture selects its first sheet";
  // Byte 4 of the record data, just after the four-byte offset, is the visibility: 0 visible, 1
  // hidden, 2 very hidden. Patching saved bytes gives a state that our own save refuses to write.
  hidden_first[boundsheets[0] + 4] = 1;  // hidden

  TGxWorkbook opened;
  EXPECT_EQ(MessageOf([&] { test::LoadWorkbook(opened, hidden_first); }), u"<no exception>");
  ASSERT_EQ(opened.SheetCount(), 2);
  // Loading moves the selection off the hidden sheet. Had it stayed, the save below would fail
  // with the message about selecting a visible sheet.
  EXPECT_FALSE(opened.GetWorkSheet(0).Selected());
  EXPECT_EQ(opened.ActiveSheet(), 1);
  EXPECT_EQ(MessageOf([&] { test::SavedStream(opened); }), u"<no exception>") << "what was read saves again";

  TBytes none_visible = hidden_first;
  none_visible[boundsheets[1] + 4] = 2;  // very hidden
  TGxWorkbook refused;
  EXPECT_EQ(MessageOf([&] { test::LoadWorkbook(refused, none_visible); }), u"There are not visible sheets on the file");
}

TEST_F(WorkbookTest, HiddenSheetsAreCheckedBeforeSaving) {
  Load();
  fBook.Globals().SetSheetVisible(0, TXlsSheetVisible::sv_Hidden);
  EXPECT_EQ(MessageOf([&] { test::SavedStream(fBook); }), u"To save this file, you must select a visible sheet");
  // Clearing the selection of the hidden sheet is enough to make the save pass, as the chart is
  // still visible.
  fBook.GetWorkSheet(0).SetSelected(false);
  const TBytes saved = test::SavedStream(fBook);
  std::size_t window1 = 0;
  for (const test::TRecordSpan& record : test::RecordSpans(saved))
    if (record.Id == xlr::WINDOW1) window1 = record.DataPos;
  // The word at offset 12 of the WINDOW1 data is the first tab shown. It must be 1, since sheet 0
  // is now hidden.
  EXPECT_EQ(GetWord(saved, static_cast<int32_t>(window1 + 12)), 1) << "the first tab shown is the visible one";
  fBook.Globals().SetSheetVisible(1, TXlsSheetVisible::sv_VeryHidden);
  EXPECT_EQ(MessageOf([&] { test::SavedStream(fBook); }), u"There are not visible sheets on the file");
}

TEST_F(WorkbookTest, ANewPaletteGoesBeforeTheLastStyle) {
  Load();
  EXPECT_EQ(fBook.Globals().GetColorPalette(2), 0x0000FFu);
  fBook.Globals().SetColorPalette(2, 0x00FF00);
  const auto ids = test::RecordIds(test::SavedStream(fBook));
  // This finds the first STYLE record, and the palette record must stand directly before it. The
  // assertion keeps the end iterator from being stepped back and read.
  const auto style = std::find(ids.begin(), ids.end(), 0x0293);
  ASSERT_NE(style, ids.end());
  EXPECT_EQ(*(style - 1), xlr::PALETTE);
  EXPECT_EQ(fBook.Globals().GetColorPalette(2), 0x00FF00u);
}

struct TWidthCase {
  // Only the low byte goes into the record built below, so a case has to stay under 256.
  uint16_t DefColWidth;
  bool StandardFirst;
  int32_t Expected;
};

// With 10 the standard width is ignored and the result is 10 * 293 = 2930. With 8 the standard
// width of 2304 is taken instead of 8 * 293 = 2344. Which record comes first makes no difference.
TEST_F(WorkbookTest, AStandardWidthWinsOverADefaultColumnWidthOfEight) {
  const TWidthCase cases[] = {{10, false, 2930}, {10, true, 2930}, {8, false, 2304}, {8, true, 2304}};
  for (const TWidthCase& c : cases) {
    test::TWorkbookStreamOptions options;
    options.ExtraSheetRecords = [&](TBytes& s) {
      // Little-endian 0x0900, which is 2304, the value expected in both cases with a default of 8.
      const TBytes standard{0x00, 0x09};
      const TBytes def{static_cast<uint8_t>(c.DefColWidth), 0};
      if (c.StandardFirst) test::AppendRecord(s, xlr::STANDARDWIDTH, standard);
      test::AppendRecord(s, xlr::DEFCOLWIDTH, def);
      if (!c.StandardFirst) test::AppendRecord(s, xlr::STANDARDWIDTH, standard);
    };
    TGxWorkbook book;
    test::LoadWorkbook(book, test::WorkbookStream(options));
    EXPECT_EQ(book.GetWorkSheet(0).DefColWidth(), c.Expected) << c.DefColWidth << " " << c.StandardFirst;
  }
}

TEST_F(WorkbookTest, CopiedSheetsGetFreeNamesAndDeletedOnesLeaveTheirs) {
  Load();
  // Two copies of sheet 0 go in before sheet 1, giving Words, Sheet1, Sheet, Chart. The copies do
  // not take over the selection of their source.
  fBook.InsertSheets(0, 1, 2);
  ASSERT_EQ(fBook.SheetCount(), 4);
  // Each copy goes in before the sheet, so the one made last comes first.
  EXPECT_EQ(fBook.Globals().SheetName(1), u"Sheet1");
  EXPECT_EQ(fBook.Globals().SheetName(2), u"Sheet");
  EXPECT_EQ(std::get<double>(fBook.GetWorkSheet(2).Cells().CellList().GetValue(0, 1).Value), 12.5);
  EXPECT_FALSE(fBook.GetWorkSheet(2).Selected());
  fBook.DeleteSheets(1, 1);
  // After the deletion, index 1 is the copy named Sheet. Changing only the case of its own name is
  // allowed, while CHART clashes with another sheet because names are compared without regard to
  // case.
  fBook.Globals().SetSheetName(1, u"sheet");
  EXPECT_EQ(MessageOf([&] { fBook.Globals().SetSheetName(0, u"CHART"); }), u"Sheet name already exists: CHART");
  const TBytes saved = test::SavedStream(fBook);
  TGxWorkbook again;
  test::LoadWorkbook(again, saved);
  EXPECT_EQ(again.SheetCount(), 3);
  EXPECT_EQ(again.Globals().SheetName(1), u"sheet");
}

TEST_F(WorkbookTest, ASheetRangeIsWrittenAsAWorkbookOfItsOwn) {
  Load();
  // Left, top, right, bottom: columns 1 to 3 of rows 0 and 1, which leaves out the text in column
  // 0.
  const TXlsCellRange range{1, 0, 3, 1};
  auto saveRange = [&](int32_t sheet) {
    platform::TMemoryStream source(test::CompoundFileBytes({{u"Workbook", {}}}));
    platform::TMemoryStream output;
    TOle2File file(source);
    file.PrepareForWrite(output, u"Workbook", {});
    fBook.SaveRangeToStream(file, sheet, range);
    // Close comes before the bytes are taken, so that the output is read only once the file is
    // finished.
    file.Close();
    return output.Bytes();
  };
  EXPECT_EQ(MessageOf([&] { saveRange(2); }), u"Sheet number \"2\" invalid. Must be between 0 and 1");
  const TBytes saved = saveRange(0);

  test::TTempDir dir;
  const std::string path = dir.File("range.xls");
  test::WriteFile(path, saved);
  const std::string script =
      "import sys, xlrd\n"
      "book = xlrd.open_workbook(sys.argv[1], formatting_info=True)\n"
      "sheet = book.sheet_by_index(0)\n"
      "print(book.sheet_names(), sheet.nrows, sheet.ncols)\n"
      "print(ascii(sheet.row_values(0)), ascii(sheet.row_values(1)), sheet.merged_cells)\n";
  const test::TPythonRun run = test::RunPython("xlrd", script, path);
  if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd";
  ASSERT_EQ(run.status, 0) << run.output;
  // Cells keep their places, so column 0 is still there but empty and the sheet is four columns
  // wide. The chart sheet is not carried along.
  EXPECT_EQ(run.output, "['Words'] 2 4\n['', 12.5, 45056.0, ''] ['', 2.0, 1, 'five'] []\n");
}

TEST_F(WorkbookTest, CellsWrittenAreReadByAnOutsideReaderWithTheirTypes) {
  Load();
  Cells().SetValueX2(2, 0, {std::u16string(u"w\u00F6rd \u4E00"), -1, false}, {}, false);
  Cells().SetValueX2(2, 1, {1.0 / 3.0, -1, false}, {}, false);
  Cells().SetValueX2(2, 2, {TXlsDate{45000}, 16, false}, {}, false);
  Cells().SetValueX2(2, 3, {false, -1, false}, {}, false);
  // Text that looks like an error value must stay text: the reader reports type 1 for it, not its
  // error type 5.
  Cells().SetValueX2(2, 4, {std::u16string(u"#N/A"), -1, false}, {}, false);
  // Column 5 widens the sheet to six columns, which is why the other rows end in empty cells of
  // type 0.
  Cells().SetValueX2(3, 5, {-123456789.0, -1, false}, {}, false);
  test::TTempDir dir;
  const std::string path = dir.File("cells.xls");
  test::WriteFile(path, test::SavedFile(fBook));
  const std::string script =
      "import sys, xlrd\n"
      "book = xlrd.open_workbook(sys.argv[1])\n"
      "print(book.nsheets, book.sheet_names()[0])\n"
      "sheet = book.sheet_by_index(0)\n"
      "for r in range(sheet.nrows):\n"
      "  line = ' | '.join('%d:%r' % (c.ctype, c.value) for c in sheet.row(r))\n"
      "  print(line.encode('ascii', 'backslashreplace').decode())\n";
  const test::TPythonRun run = test::RunPython("xlrd", script, path);
  if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd";
  ASSERT_EQ(run.status, 0) << run.output;
  // Each cell is printed as type and value: 0 empty, 1 text, 2 number, 3 date, 4 boolean. The
  // dates are told from plain numbers by their format alone, since both are stored as numbers.
  EXPECT_EQ(run.output,
            "1 Words\n"  // the reader leaves chart sheets out
            "1:'\\u03b2eta' | 2:12.5 | 3:45056.0 | 0:'' | 0:'' | 0:''\n"
            "2:1.0 | 2:2.0 | 4:1 | 1:'five' | 0:'' | 0:''\n"
            "1:'w\\xf6rd \\u4e00' | 2:0.3333333333333333 | 3:45000.0 | 4:0 | 1:'#N/A' | 0:''\n"
            "0:'' | 0:'' | 0:'' | 0:'' | 0:'' | 2:-123456789.0\n");
}

}  // namespace
}  // namespace qm::gridxls
