// Formulas in a real workbook: written to a cell as text, saved, read back
// and printed the same; references to other sheets, ranges of sheets and
// defined names go through the workbook's own tables; the saved tokens read
// the same to an outside reader, and a spreadsheet program recalculates
// them where one is installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "gridxls/cell_store.h"
#include "gridxls/workbook.h"
#include "gridxls/xls_file.h"
#include "gx_test_support.h"
#include "platform/rt/utf.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;

// A two-sheet workbook is built with the formulas of kCases in column B of Calc, and each case
// carries the text expected at every later stage. SavedBook writes that workbook to a temporary
// directory; one test reads it back with this engine and with a Python script, another has a
// spreadsheet program recalculate it. The remaining tests work on the workbook in memory: refused
// formulas, lookups that find nothing, and a copied sheet. The row of a formula is its index in
// kCases, so the order of the table matters.
struct TFormulaCase {
  std::u16string written;
  std::u16string printed;  // as this engine prints it back
  std::string outside;  // as xlrd prints its tokens
  const char* value;  // as recalculated, in a CSV of the sheet
};

// Sheet Data: 1, 2, 3 in A1:A3, "big" in B1; sheet Calc: 10 in A1, the
// formulas below from B1 down; the name Two is Data!$A$2 (formula text
// takes no names; printing does).
const TFormulaCase kCases[] = {
    {u"=SUM(A1:A3)*2", u"=SUM(A1:A3)*2", "SUM(A1:A3)*2.0", "20"},
    {u"=Data!A2+A1", u"='Data'!A2+A1", "Data!A2:A2+A1", "12"},
    {u"=SUM(Data:Calc!A1)", u"=SUM('Data:Calc'!A1)", "SUM(Data:Calc!A1:A1)", "11"},
    {u"=AVERAGE(Data!$A$1:$A$3)", u"=AVERAGE('Data'!$A$1:$A$3)", "AVERAGE(Data!$A$1:$A$3)", "2"},
    {u"=IF(A1>5,Data!B1,\"small\")", u"=IF(A1>5,'Data'!B1,\"small\")", "IF(A1>5.0,Data!B1:B1,\"small\")", "big"},
};

void BuildDataAndCalcBook(TGxXLSFile& File) {
  File.NewFile(2);
  // The sheets are named and filled before the formulas go in, since the formula text refers to
  // them as Data and Calc.
  TGxWorkbook& book = File.GetTWorkbook();
  book.Globals().SetSheetName(0, u"Data");
  book.Globals().SetSheetName(1, u"Calc");
  TCellList& data = book.GetWorkSheet(0).Cells().CellList();
  for (int32_t row = 0; row < 3; ++row) data.SetValueX2(row, 0, TXlsCellValue{double(row + 1), -1, false}, {}, false);
  data.SetValueX2(0, 1, TXlsCellValue{std::u16string(u"big"), -1, false}, {}, false);
  test::DefineName(book.Globals(), u"Two", u"=Data!$A$2", -1, data);
  TCellList& calc = book.GetWorkSheet(1).Cells().CellList();
  calc.SetValueX2(0, 0, TXlsCellValue{10.0, -1, false}, {}, false);
  // Case i lands in row i of column B, so a new case needs no other change here.
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kCases)); ++i) calc.SetFormula(i, 1, kCases[i].written);
}

// The script walks the Workbook stream record by record: a 2-byte id, a 2-byte size, then the
// body. For each record with id 6, a formula cell, it takes row and column from the first 4 bytes,
// the token length from offset 20 and the tokens from offset 22, and prints one line.
constexpr const char* kFormulasScript =
    "import sys, struct, xlrd, olefile\n"
    "from xlrd.formula import decompile_formula, FMLA_TYPE_CELL\n"
    "b = xlrd.open_workbook(sys.argv[1])\n"
    "stream = olefile.OleFileIO(sys.argv[1]).openstream('Workbook').read()\n"
    "pos = 0\n"
    "while pos + 4 <= len(stream):\n"
    "    rid, size = struct.unpack('<HH', stream[pos:pos + 4])\n"
    "    body = stream[pos + 4:pos + 4 + size]\n"
    "    pos += 4 + size\n"
    "    if rid == 0x0006:\n"
    "        r, c, cce = struct.unpack('<HH', body[0:4]) + struct.unpack('<H', body[20:22])\n"
    "        print(decompile_formula(b, body[22:22 + cce], cce, FMLA_TYPE_CELL, r, c))\n";

std::string SavedBook(const test::TTempDir& Dir) {
  const std::string path = Dir.File("formulas.xls");
  TGxXLSFile file(nullptr, true);
  // Connect comes before a file is made or opened, here and in the other tests.
  file.Connect();
  BuildDataAndCalcBook(file);
  file.Save(false, platform::Utf8ToUtf16(path));
  // The workbook object ends with this function, so callers see only what reached the file.
  return path;
}

TEST(CellFormulaContextTest, AFormulaWrittenToAWorkbookIsSavedReadBackAndPrinted) {
  test::TTempDir dir;
  const std::string path = SavedBook(dir);
  TGxXLSFile reread(nullptr, true);
  reread.Connect();
  reread.OpenFile(platform::Utf8ToUtf16(path));
  TCellList& calc = reread.GetTWorkbook().GetWorkSheet(1).Cells().CellList();
  std::string outside;
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(kCases)); ++i) {
    EXPECT_EQ(calc.GetFormula(i, 1), kCases[i].printed) << i;
    EXPECT_TRUE(calc.GetValue(i, 1).IsFormula) << i;
    // The script prints all formulas in one run, so the expected lines are gathered in row order
    // and compared at once.
    outside += kCases[i].outside + std::string("\n");
  }
  // A1 holds the number 10; a cell without a formula gives empty text, not an error.
  EXPECT_EQ(calc.GetFormula(0, 0), u"");
  EXPECT_EQ(calc.GetName(-1, 0), u"Two");
  EXPECT_EQ(MessageOf([&] { calc.GetName(-1, 1); }), u"The index \"1\" of the property \"Name Index\" is not in the range 0-0");
  const test::TPythonRun run = test::RunPython("xlrd, olefile", kFormulasScript, path);
  // The skip comes after the engine's own checks, so those run even where Python lacks the
  // modules.
  if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd and olefile";
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, outside);
}

TEST(CellFormulaContextTest, ASpreadsheetProgramRecalculatesTheSavedFormulas) {
  if (std::system("command -v soffice >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no spreadsheet program (soffice) is installed to recalculate";
  test::TTempDir dir;
  const std::string path = SavedBook(dir);
  // The second sheet as CSV: the filter's options pick sheet 2.
  const std::string command = "cd '" + dir.File("") + "' && HOME='" + dir.File("") +
                              "' soffice --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,"
                              "true,false,false,false,2' formulas.xls >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream csv(dir.File("formulas-Calc.csv"));
  std::ifstream plain(dir.File("formulas.csv"));
  std::stringstream text;
  // The CSV may be named after the sheet or only after the workbook, so whichever of the two files
  // could be opened is read.
  text << (csv ? csv.rdbuf() : plain.rdbuf());
  std::string expected;
  // Comparing the address with the start of the table picks out the first case: its line begins
  // with the 10 of A1, giving "10,20", while later rows have an empty first column, as in ",12".
  for (const TFormulaCase& c : kCases) expected += std::string(&c == kCases ? "10," : ",") + c.value + "\n";
  EXPECT_EQ(text.str(), expected);
}

TEST(CellFormulaContextTest, FormulasThatCannotBeStoredLeaveTheCellAsItWas) {
  TGxXLSFile file(nullptr, true);
  file.Connect();
  BuildDataAndCalcBook(file);
  TCellList& calc = file.GetTWorkbook().GetWorkSheet(1).Cells().CellList();
  struct TCase {
    std::u16string formula;
    std::u16string message;
  };
  const TCase cases[] = {
      {u"=SUM(A1", u"Unexpected end of formula: \"=SUM(A1\""},
      {u"=Nowhere!A1", u"<unknown>"},
      {u"=NOSUCHFUNCTION(1)", u"<unknown>"},
  };
  for (const TCase& c : cases) {
    const std::u16string message = MessageOf([&] { calc.SetFormula(0, 1, c.formula); });
    EXPECT_NE(message, u"<no exception>") << platform::Utf16ToUtf8(c.formula);
    if (c.message != u"<unknown>") {
      EXPECT_EQ(message, c.message);
    }
    // B1 must still print the first formula after every refusal, so a failed SetFormula may not
    // clear or half replace the cell.
    EXPECT_EQ(calc.GetFormula(0, 1), kCases[0].printed) << platform::Utf16ToUtf8(c.formula);
  }
  // Rows and columns count from 0, so 65536 and 256 are the first ones past the sheet's edge.
  EXPECT_EQ(MessageOf([&] { calc.SetFormula(65536, 0, u"=1"); }), u"Invalid Row (65536)");
  EXPECT_EQ(MessageOf([&] { calc.GetFormula(0, 256); }), u"Invalid Column (256)");
  // An empty formula removes the cell.
  calc.SetFormula(0, 1, u"");
  // An XF of -1 is what a cell that does not exist reports.
  EXPECT_EQ(calc.GetValue(0, 1).XF, -1);
}

TEST(CellFormulaContextTest, ArrayAndTableLookupsNameWhatIsMissing) {
  TGxXLSFile file(nullptr, true);
  file.Connect();
  BuildDataAndCalcBook(file);
  const TCellList& calc = file.GetTWorkbook().GetWorkSheet(1).Cells().CellList();
  // B1 holds an ordinary formula, so asking for its array formula is refused, and the message
  // names the cell by row and column counted from 0.
  EXPECT_EQ(MessageOf([&] { calc.ArrayFormula(0, 1); }),
            u"Formula at Row 0, column 1 is not supported. Token Id: 0x 1");
  EXPECT_EQ(MessageOf([&] { calc.TableFormula(0, 0); }), u"Can't find Shared Formula");
  // Row 200 is well within the sheet's limits but holds no cells, which is refused with the same
  // message as a row past the edge.
  EXPECT_EQ(MessageOf([&] { calc.ArrayFormula(200, 0); }), u"Invalid Row (200)");
}

TEST(CellFormulaContextTest, ACopiedSheetsReferencesToItselfPointAtTheCopy) {
  TGxXLSFile file(nullptr, true);
  file.Connect();
  BuildDataAndCalcBook(file);
  TGxWorkbook& book = file.GetTWorkbook();
  // The formula refers once to its own sheet and once to the other, so the copy shows both
  // outcomes.
  book.GetWorkSheet(0).Cells().CellList().SetFormula(4, 0, u"=Data!A1+Calc!A1");
  book.InsertSheets(0, 2, 1);
  EXPECT_EQ(book.Globals().SheetName(2), u"Sheet");
  // Only the reference to the copied sheet itself moves to the new name; the one to Calc stays,
  // and the original formula is unchanged.
  EXPECT_EQ(book.GetWorkSheet(2).Cells().CellList().GetFormula(4, 0), u"='Sheet'!A1+'Calc'!A1");
  EXPECT_EQ(book.GetWorkSheet(0).Cells().CellList().GetFormula(4, 0), u"='Data'!A1+'Calc'!A1");
}

}  // namespace
}  // namespace qm::gridxls
