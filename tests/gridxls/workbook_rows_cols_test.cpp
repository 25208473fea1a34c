// Rows and columns inserted, copied and deleted in a workbook: cells,
// formulas on the sheet and on other sheets, merged cells, page breaks,
// defined names and print areas all move with their cells, as an outside
// reader reads the saved file; the arguments are checked before anything
// changes.
#include <gtest/gtest.h>

#include "gridxls/cell_store.h"
#include "gridxls/page_breaks_sheet.h"
#include "gridxls/workbook.h"
#include "gridxls/xls_file.h"
#include "gx_test_support.h"
#include "platform/rt/utf.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;

// Sheet Data: 1..5 in A1:A5, =SUM(A1:A5) in C6, A8:B9 merged, page breaks
// before row 7 and column C, its print area A1:B5; sheet Sums: =Data!A3*2
// in A1; the workbook name Total refers to Data!C6.
void BuildDataAndSumsBook(TGxXLSFile& File) {
  File.NewFile(2);
  TGxWorkbook& book = File.GetTWorkbook();
  // The sheets are named before any formula is set, because the formula texts below refer to Data
  // by name.
  book.Globals().SetSheetName(0, u"Data");
  book.Globals().SetSheetName(1, u"Sums");
  TCellList& data = book.GetWorkSheet(0).Cells().CellList();
  for (int32_t row = 0; row < 5; ++row) data.SetValueX2(row, 0, TXlsCellValue{double(row + 1), -1, false}, {}, false);
  data.SetFormula(5, 2, u"=SUM(A1:A5)");
  book.GetWorkSheet(0).MergeCells(7, 0, 8, 1);
  book.InsertHPageBreak(0, 6);
  book.InsertVPageBreak(0, 2);
  // Character 6 is the built-in name that xlrd prints as Print_Area. The 0 makes it belong to the
  // first sheet, while -1 for Total makes a name of the whole workbook.
  test::DefineName(book.Globals(), std::u16string(1, char16_t{6}), u"=$A$1:$B$5", 0, data);
  test::DefineName(book.Globals(), u"Total", u"=Data!$C$6", -1, data);
  book.GetWorkSheet(1).Cells().CellList().SetFormula(0, 0, u"=Data!A3*2");
}

// Every sheet of each file (paths joined by ";") as xlrd reads it (column
// A, merged cells, page breaks), each formula as xlrd prints the tokens of
// its FORMULA record, and every name; "--" after each file. xlrd prints a
// 3-D cell as a one-cell area.
constexpr const char* kBookLayoutScript =
    "import sys, struct, xlrd, olefile\n"
    "from xlrd.formula import decompile_formula, FMLA_TYPE_CELL\n"
    "for path in sys.argv[1].split(';'):\n"
    "  b = xlrd.open_workbook(path, formatting_info=True)\n"
    "  stream = olefile.OleFileIO(path).openstream('Workbook').read()\n"
    "  pos, section, formulas = 0, -1, {}\n"
    "  while pos + 4 <= len(stream):\n"
    "    rid, size = struct.unpack('<HH', stream[pos:pos + 4])\n"
    "    body = stream[pos + 4:pos + 4 + size]\n"
    "    pos += 4 + size\n"
    "    if rid == 0x0809: section += 1\n"
    "    if rid == 0x0006:\n"
    "      r, c, cce = struct.unpack('<HH', body[0:4]) + struct.unpack('<H', body[20:22])\n"
    "      text = decompile_formula(b, body[22:22 + cce], cce, FMLA_TYPE_CELL, r, c)\n"
    "      formulas.setdefault(section - 1, []).append(xlrd.cellname(r, c) + '=' + text)\n"
    "  for i, s in enumerate(b.sheets()):\n"
    "    column = ['%g' % v if v != '' else '.' for v in (s.cell_value(r, 0) for r in range(s.nrows))]\n"
    "    while column and column[-1] == '.': column.pop()\n"
    "    print(s.name, ' '.join(column), sorted(s.merged_cells), [p[0] for p in s.horizontal_page_breaks],\n"
    "          [p[0] for p in s.vertical_page_breaks], ' '.join(formulas.get(i, [])))\n"
    "  for n in b.name_obj_list:\n"
    "    s, r1, r2, c1, c2 = n.area2d(clipped=False)\n"
    "    print(n.name, s.name, r1, r2, c1, c2)\n"
    "  print('--')\n";

// One change to a fresh book and what must come of it, seen twice: expected is the text xlrd
// prints for the saved file, while the two formulas are what this engine reads back from it.
struct TBookChangeCase {
  const char* what;
  std::function<void(TGxWorkbook&)> change;
  std::string expected;
  std::u16string dataFormula;  // as this engine prints it back, at dataFormulaCell
  // The SUM moves with its row and column, so each case says where to look for it.
  int32_t dataFormulaRow, dataFormulaCol;
  std::u16string sumsFormula;
};

TEST(WorkbookRowsColsTest, CellsFormulasMergesBreaksAndNamesMoveWithTheirCells) {
  // In expected, a sheet's line holds its name, column A, the merged areas, row breaks, column
  // breaks and formulas; ends are one past the last. Copying rows 1-2 to row 3 puts two rows in,
  // so C6 becomes C8, the break goes from 6 to 8 and SUM(A1:A5) grows to A1:A7. A column put in at
  // B falls inside the merged A8:B9, which widens to three columns. The Sums value stays 0 because
  // the cached result is not worked out again.
  const TBookChangeCase cases[] = {
      {"nothing changed", [](TGxWorkbook&) {},
       "Data 1 2 3 4 5 [(7, 9, 0, 2)] [6] [2] C6=SUM(A1:A5)\nSums 0 [] [] [] A1=Data!A3:A3*2.0\n"
       "Print_Area Data 0 5 0 2\nTotal Data 5 6 2 3\n",
       u"=SUM(A1:A5)", 5, 2, u"='Data'!A3*2"},
      {"rows 1-2 copied into rows inserted at row 3",
       [](TGxWorkbook& b) { b.InsertAndCopyRowsAndCols(0, 0, 1, 2, 1, 0, 0, 0, 0); },
       "Data 1 2 1 2 3 4 5 [(9, 11, 0, 2)] [8] [2] C8=SUM(A1:A7)\nSums 0 [] [] [] A1=Data!A5:A5*2.0\n"
       "Print_Area Data 0 7 0 2\nTotal Data 7 8 2 3\n",
       u"=SUM(A1:A7)", 7, 2, u"='Data'!A5*2"},
      {"rows 1-2 deleted", [](TGxWorkbook& b) { b.DeleteRowsAndCols(0, 0, 2, 0, 0); },
       "Data 3 4 5 [(5, 7, 0, 2)] [4] [2] C4=SUM(A1:A3)\nSums 0 [] [] [] A1=Data!A1:A1*2.0\n"
       "Print_Area Data 0 3 0 2\nTotal Data 3 4 2 3\n",
       u"=SUM(A1:A3)", 3, 2, u"='Data'!A1*2"},
      {"column A copied into a column inserted at B",
       [](TGxWorkbook& b) { b.InsertAndCopyRowsAndCols(0, 0, 0, 0, 0, 0, 0, 1, 1); },
       "Data 1 2 3 4 5 [(7, 9, 0, 3)] [6] [3] D6=SUM(A1:A5)\nSums 0 [] [] [] A1=Data!A3:A3*2.0\n"
       "Print_Area Data 0 5 0 3\nTotal Data 5 6 3 4\n",
       u"=SUM(A1:A5)", 5, 3, u"='Data'!A3*2"},
      {"column B deleted", [](TGxWorkbook& b) { b.DeleteRowsAndCols(0, 0, 0, 1, 1); },
       "Data 1 2 3 4 5 [(7, 9, 0, 1)] [6] [1] B6=SUM(A1:A5)\nSums 0 [] [] [] A1=Data!A3:A3*2.0\n"
       "Print_Area Data 0 5 0 1\nTotal Data 5 6 1 2\n",
       u"=SUM(A1:A5)", 5, 1, u"='Data'!A3*2"},
  };
  // Declared outside the loop because the files must last until the Python run after it.
  test::TTempDir dir;
  std::string paths;
  std::string expected;
  int32_t saved = 0;
  for (const TBookChangeCase& c : cases) {
    const std::string path = dir.File("rows" + std::to_string(++saved) + ".xls");
    {
      // The writing object goes out of scope before the file is opened again, so the checks below
      // see only what was saved.
      TGxXLSFile file(nullptr, true);
      file.Connect();
      BuildDataAndSumsBook(file);
      c.change(file.GetTWorkbook());
      file.Save(false, platform::Utf8ToUtf16(path));
    }
    TGxXLSFile reread(nullptr, true);
    reread.Connect();
    reread.OpenFile(platform::Utf8ToUtf16(path));
    TGxWorkbook& book = reread.GetTWorkbook();
    EXPECT_EQ(book.GetWorkSheet(0).Cells().CellList().GetFormula(c.dataFormulaRow, c.dataFormulaCol), c.dataFormula)
        << c.what;
    // The engine puts quotes round the sheet name when it prints a formula, although the text was
    // given as =Data!A3*2.
    EXPECT_EQ(book.GetWorkSheet(1).Cells().CellList().GetFormula(0, 0), c.sumsFormula) << c.what;
    // The script gets all files as one argument and splits it at ";", so a path must not hold that
    // character.
    paths += (paths.empty() ? "" : ";") + path;
    expected += c.expected + "--\n";
  }
  const test::TPythonRun run = test::RunPython("xlrd, olefile", kBookLayoutScript, paths);
  // The engine's own checks have already run by now; a skip leaves out only the comparison with
  // xlrd.
  if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd and olefile";
  EXPECT_EQ(run.status, 0) << run.output;
  // The files in the order of the cases: nothing changed, rows copied,
  // rows deleted, column copied, column deleted.
  EXPECT_EQ(run.output, expected);
}

TEST(WorkbookRowsColsTest, BlocksThatCannotBeCopiedAreRefusedBeforeAnythingChanges) {
  struct TCase {
    const char* what;
    // The fields stand in the order of the arguments of InsertAndCopyRowsAndCols. A count of 0
    // leaves that direction out, so one case tests rows or columns alone.
    int32_t firstRow, lastRow, destRow, rowCount, firstCol, lastCol, destCol, colCount;
    bool refused;
  };
  // A block may go directly before itself or directly after its end, but not between: rows 9 to 11
  // can go to 9 or 12, not to 10 or 11. Copies must also fit the sheet: 65530 + 10 rows passes
  // 65536, and 253 + 4 columns passes 256.
  const TCase cases[] = {
      {"rows 10-12 to row 11", 9, 11, 10, 1, 0, 0, 0, 0, true},
      {"rows 10-12 to row 12", 9, 11, 11, 1, 0, 0, 0, 0, true},
      {"rows 10-12 to row 13", 9, 11, 12, 1, 0, 0, 0, 0, false},
      {"rows 10-12 to row 10, before themselves", 9, 11, 9, 1, 0, 0, 0, 0, false},
      {"a reversed block", 5, 4, 0, 1, 0, 0, 0, 0, true},
      {"copies past the last row", 0, 9, 65530, 1, 0, 0, 0, 0, true},
      {"a negative count", 0, 0, 3, -1, 0, 0, 0, 0, true},
      {"columns past the last column", 0, 0, 0, 0, 0, 3, 253, 1, true},
      {"a column destination inside the block", 0, 0, 0, 0, 2, 5, 4, 1, true},
  };
  for (const TCase& c : cases) {
    TGxXLSFile file(nullptr, true);
    file.Connect();
    // Each case gets its own book, since the accepted ones change it.
    BuildDataAndSumsBook(file);
    TGxWorkbook& book = file.GetTWorkbook();
    const std::u16string message = MessageOf([&] {
      book.InsertAndCopyRowsAndCols(0, c.firstRow, c.lastRow, c.destRow, c.rowCount, c.firstCol, c.lastCol, c.destCol,
                                    c.colCount);
    });
    if (c.refused) {
      EXPECT_EQ(message, u"Ivalid arguments to call InsertAndCopyRows") << c.what;
      // The formula is still in C6 with its old range, so the refusal came before any cell moved.
      EXPECT_EQ(book.GetWorkSheet(0).Cells().CellList().GetFormula(5, 2), u"=SUM(A1:A5)") << c.what;
    } else {
      EXPECT_EQ(message, u"<no exception>") << c.what;
    }
  }
  TGxXLSFile file(nullptr, true);
  file.Connect();
  BuildDataAndSumsBook(file);
  // The book has two sheets, so 2 is the first index out of range. Unlike InsertSheets, this call
  // has no -1 for the template.
  EXPECT_EQ(MessageOf([&] { file.GetTWorkbook().InsertAndCopyRowsAndCols(2, 0, 0, 1, 1, 0, 0, 0, 0); }),
            u"Sheet number \"2\" invalid. Must be between 0 and 1");
}

TEST(WorkbookRowsColsTest, CellsAreNeverPushedOffTheSheet) {
  TGxXLSFile file(nullptr, true);
  file.Connect();
  BuildDataAndSumsBook(file);
  TGxWorkbook& book = file.GetTWorkbook();
  TCellList& cells = book.GetWorkSheet(0).Cells().CellList();
  // Row index 65534 is the last but one, which leaves room for exactly one more row above it.
  cells.SetValueX2(65534, 0, TXlsCellValue{7.0, -1, false}, {}, false);
  // Copying two rows would move the value to 65534 + 2 = 65536, one more than the last index.
  EXPECT_EQ(MessageOf([&] { book.InsertAndCopyRowsAndCols(0, 0, 1, 2, 1, 0, 0, 0, 0); }),
            u"Too many entries for this kind of record (65536 out of a maximum of 65535)");
  // Nothing moved: the formula and the last cell are where they were.
  EXPECT_EQ(cells.GetFormula(5, 2), u"=SUM(A1:A5)");
  EXPECT_EQ(cells.GetValue(65534, 0).Value, TXlsVariant{7.0});
  // One row still fits.
  book.InsertAndCopyRowsAndCols(0, 0, 0, 2, 1, 0, 0, 0, 0);
  // The same reference still reads the cells after the insert: 65534 + 1 = 65535, the last row.
  EXPECT_EQ(cells.GetValue(65535, 0).Value, TXlsVariant{7.0});
}

TEST(WorkbookRowsColsTest, CopiesOfRowsTwiceMoveABreakByEveryInsertedRow) {
  TGxXLSFile file(nullptr, true);
  file.Connect();
  file.NewFile(1);
  TGxWorkbook& book = file.GetTWorkbook();
  book.InsertHPageBreak(0, 12);
  // Rows 5 to 7 are three rows, put in twice at row 10, so the break moves by 6, from 12 to 18.
  // Counting one copy only would leave it at 15.
  book.InsertAndCopyRowsAndCols(0, 5, 7, 10, 2, 0, 0, 0, 0);
  TSheetPageBreaks breaks(book.GetWorkSheet(0));
  EXPECT_FALSE(breaks.HasHPageBreak(12));
  EXPECT_TRUE(breaks.HasHPageBreak(18));
}

TEST(WorkbookRowsColsTest, OnlyFormulasAreCopiedWhenAsked) {
  TGxXLSFile file(nullptr, true);
  file.Connect();
  BuildDataAndSumsBook(file);
  TGxWorkbook& book = file.GetTWorkbook();
  // The last argument asks for formulas only. Rows 5 and 6 are copied to rows 7 and 8, below the
  // originals, so the first SUM keeps its place and range.
  book.InsertAndCopyRowsAndCols(0, 4, 5, 6, 1, 0, 0, 0, 0, true);
  TCellList& cells = book.GetWorkSheet(0).Cells().CellList();
  // Row 5's value is not copied; row 6's formula is, its relative range
  // moving with it.
  EXPECT_EQ(cells.GetValue(6, 0).XF, -1);
  // The copy lies two rows lower, so A1:A5 becomes A3:A7.
  EXPECT_EQ(cells.GetFormula(7, 2), u"=SUM(A3:A7)");
  EXPECT_EQ(cells.GetFormula(5, 2), u"=SUM(A1:A5)");
}

// Gives the range as a vector that gtest can compare and print. The order is column before row,
// the reverse of the arguments of MergeCells.
std::vector<int32_t> Bounds(const TXlsCellRange& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

TEST(WorkbookRowsColsTest, MergedCellsGrowOverWhatTheyMeetAndUnmergeOnlyExactly) {
  TGxXLSFile file(nullptr, true);
  file.Connect();
  file.NewFile(1);
  TWorkSheet& sheet = file.GetTWorkbook().GetWorkSheet(0);
  // The corners may come in either order; they are sorted, so this is rows and columns 0 to 2.
  sheet.MergeCells(2, 2, 0, 0);
  ASSERT_EQ(sheet.CellMergedListCount(), 1);
  EXPECT_EQ(Bounds(sheet.CellMergedList(0)), (std::vector<int32_t>{0, 0, 2, 2}));
  // The new area overlaps the first, and both are replaced by the smallest area that covers them,
  // 0 to 3 each way.
  sheet.MergeCells(1, 1, 3, 3);
  ASSERT_EQ(sheet.CellMergedListCount(), 1);
  EXPECT_EQ(Bounds(sheet.CellMergedList(0)), (std::vector<int32_t>{0, 0, 3, 3}));
  // A single cell is no merge, and column 256 in the next call is one past the last. Both calls
  // are ignored without an exception, so the count stays at 1.
  sheet.MergeCells(9, 9, 9, 9);
  sheet.MergeCells(5, 0, 6, 256);
  EXPECT_EQ(sheet.CellMergedListCount(), 1);
  // An area that covers the merge but does not match it removes nothing.
  sheet.UnMergeCells(0, 0, 4, 4);
  EXPECT_EQ(sheet.CellMergedListCount(), 1);
  // An index out of range gives an all-zero range and no exception. That looks the same as cell
  // A1, so callers must go by CellMergedListCount.
  EXPECT_EQ(Bounds(sheet.CellMergedList(1)), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(Bounds(sheet.CellMergedList(-1)), (std::vector<int32_t>{0, 0, 0, 0}));
  // Unmerging sorts its corners too, so this matches the merged area exactly and removes it.
  sheet.UnMergeCells(3, 3, 0, 0);
  EXPECT_EQ(sheet.CellMergedListCount(), 0);
}

}  // namespace
}  // namespace qm::gridxls
