// The workbook bridge on a grid kept in memory: a grid exported and
// imported back equal (texts, numbers, fonts, colours, sizes, merged
// blocks, outline nodes), the workbook read by python3-xlrd, formulas and
// print titles as an outside reader sees them, the choice of target sheet
// in an existing file, overwriting, and the import's errors.
#include "gridxls/grid_excel_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gridxls/gv_grid_workbook.h"
#include "gridxls/gv_memory_grid.h"
#include "gridxls/xls_file.h"
#include "grid_bridge_fixture.h"
#include "gx_test_support.h"
#include "platform/rt/utf.h"
#include "tests/platform/services/recording_responder.h"
#include "xls_formulas_script.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;

// Grid colours keep red in the lowest byte, so 0x00FFFF is red plus green and 0xFF0000 is pure
// blue. The outside reader confirms the order by printing (255, 255, 0) and (0, 0, 255).
constexpr TGvColor kYellow = 0x00FFFF;
constexpr TGvColor kGridBlue = 0xFF0000;

// Heading row and row numbers fixed; words, counts and shares below.
void FillSample(TGvMemoryGrid& grid) {
  // The table is indexed by row and then column, while Cell takes the column first, so the loop
  // below swaps the two indexes.
  const char16_t* texts[4][4] = {{u"N", u"Word", u"Freq.", u"Share"},
                                 {u"1", u"alpha", u"30", u"25.5"},
                                 {u"2", u"beta", u"20", u"12.25"},
                                 {u"3", u"gamma delta", u"", u""}};
  for (int32_t r = 0; r < 4; ++r)
    for (int32_t c = 0; c < 4; ++c) grid.Cell(c, r).Text = texts[r][c];
  grid.SetColors(1, 1, kYellow);
  // The height of -16 is in pixels at 96 per inch, that is 12 points. The style flags begin with
  // bold and italic, which xlrd later reports as weight 700 and italic 1.
  grid.Cell(1, 1).Font = {u"Courier New", -16, 96, kGridBlue, {true, true, false, false}};
  // The block starts at column 1, row 3 and is three columns wide and one row high, so it covers
  // columns 1 to 3. The last two texts of that row are empty, which means that the merge hides no
  // content.
  grid.MergeCells(1, 3, 3, 1);
  grid.SetColWidths(1, 120);
  grid.SetRowHeights(2, 30);
  grid.Cell(2, 1).HAlignment = TGvHAlignment::Right;
  grid.SetNode(1, 1, 3);
}

class GridExcelIOTest : public test::TGridBridgeTest {};

// The same io object writes one grid and then fills another, so whatever the second grid holds
// must have travelled through the file.
TEST_F(GridExcelIOTest, AGridExportedAndImportedComesBackEqual) {
  TGvMemoryGrid source(4, 4);
  FillSample(source);
  io.SetGvStringGrid(&source);
  // Both starts are set to 0 to take the heading row and the number column along. Without these
  // calls the export begins at grid cell (1, 1), as the outside reader test relies on.
  io.SetGridStartCol(0);
  io.SetGridStartRow(0);
  ASSERT_TRUE(io.XLSExport(Path("grid.xls")));

  // The target starts with a single cell, so the import has to enlarge it to 4 by 4.
  TGvMemoryGrid copy(1, 1);
  io.SetGvStringGrid(&copy);
  io.Options.ImportCellProperties = true;
  io.XLSImport(Path("grid.xls"));
  // The counts are asserted and not just expected, because the loop below reads cells up to (3,
  // 3).
  ASSERT_EQ(copy.GetRowCountEx(), 4);
  ASSERT_EQ(copy.GetColCountEx(), 4);
  for (int32_t r = 0; r < 4; ++r)
    for (int32_t c = 0; c < 4; ++c) {
      if (r == 3 && c > 1) continue;  // inside the merged block
      EXPECT_EQ(copy.GetWideCells(c, r), source.GetWideCells(c, r)) << c << "," << r;
    }
  const TGvMemoryCell& styled = copy.Cell(1, 1);
  EXPECT_EQ(styled.Background, kYellow);
  EXPECT_EQ(styled.Font.Color, kGridBlue);
  EXPECT_EQ(styled.Font.Name, u"Courier New");
  EXPECT_EQ(styled.Font.Height, -16);
  EXPECT_EQ(styled.Font.Style, (TGvFontStyle{true, true, false, false}));
  EXPECT_EQ(copy.GetAllColWidths(1), 120);
  // Column 2 and row 1 were given no size in the sample, so these checks show that sizes left at
  // their defaults survive as well.
  EXPECT_EQ(copy.GetAllColWidths(2), source.GetAllColWidths(2));
  EXPECT_EQ(copy.GetRowHeights(2), 30);
  EXPECT_EQ(copy.GetRowHeights(1), source.GetRowHeights(1));
  // The base cell's object is dereferenced on the next line, so a missing one must end the test
  // here.
  ASSERT_TRUE(copy.GetGridObject(1, 3));
  // SpanX counts the columns beyond the base cell: a block three columns wide has a span of 2.
  EXPECT_EQ(copy.GetGridObject(1, 3)->SpanX, 2);
  // A covered cell also has a grid object, and it is told apart from the top left one by
  // IsBaseCell.
  EXPECT_FALSE(copy.GetGridObject(2, 3)->IsBaseCell);
  EXPECT_EQ(copy.Cell(2, 1).HAlignment, TGvHAlignment::Right);
  // The sample sets no alignment for this cell, so the Right of cell (2, 1) must not spread to it.
  EXPECT_EQ(copy.Cell(1, 2).HAlignment, TGvHAlignment::Left);
  EXPECT_EQ(copy.Nodes(), (std::vector<std::pair<int32_t, int32_t>>{{1, 3}}));
  EXPECT_EQ(copy.VAlignment(), TGvVAlignment::Bottom);
}

// The sheet holds line breaks as LF alone; only a formatted import turns
// them into the grid's CR LF.
TEST_F(GridExcelIOTest, ImportedTextKeepsItsLineBreaksUnlessCellsAreFormatted) {
  TGvMemoryGrid source(2, 1);
  source.Cell(0, 0).Text = u"two\r\nlines";
  source.Cell(1, 0).Text = u"one line";
  io.SetGvStringGrid(&source);
  io.SetGridStartCol(0);
  io.SetGridStartRow(0);
  ASSERT_TRUE(io.XLSExport(Path("lines.xls")));
  // Each case pairs the ImportCellFormats switch with the text expected from the same file.
  const struct {
    bool formats;
    const char16_t* text;
  } cases[] = {{false, u"two\nlines"}, {true, u"two\r\nlines"}};
  for (const auto& c : cases) {
    // A fresh grid for each case keeps the text of the first import from passing for the result of
    // the second.
    TGvMemoryGrid copy(1, 1);
    io.SetGvStringGrid(&copy);
    io.Options.ImportCellFormats = c.formats;
    io.XLSImport(Path("lines.xls"));
    EXPECT_EQ(copy.GetWideCells(0, 0), c.text) << c.formats;
    EXPECT_EQ(copy.GetWideCells(1, 0), u"one line") << c.formats;
  }
}

// The grid starts are left alone here, so the heading row and number column stay out and grid cell
// (1, 1) lands in sheet column A.
TEST_F(GridExcelIOTest, OutsideReaderSeesNumbersTextsAndMergedCells) {
  TGvMemoryGrid source(4, 4);
  FillSample(source);
  io.SetGvStringGrid(&source);
  // Sheet rows count from 1 here and from 0 in xlrd: start row 3 is the script's row 2. Grid row 1
  // goes there, and the merged grid row 3 ends up in xlrd row 4.
  io.SetXlsStartRow(3);
  ASSERT_TRUE(io.XLSExport(Path("grid.xls")));
  const test::TPythonRun run = test::RunPython("xlrd", R"(import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
s = book.sheet_by_index(0)
print(book.sheet_names())
for r in range(2, s.nrows):
    print([s.cell_value(r, c) for c in range(s.ncols)])
print(s.merged_cells)
font = book.font_list[book.xf_list[s.cell_xf_index(2, 0)].font_index]
print(font.name, font.weight, font.italic, book.colour_map[font.colour_index])
print(book.colour_map[book.xf_list[s.cell_xf_index(2, 0)].background.pattern_colour_index])
)",
                                                   folder.File("grid.xls"));
  // The skip comes after the export, so a failing export is still reported on a machine without
  // xlrd.
  if (!run.available) GTEST_SKIP() << "python3-xlrd is not installed";
  ASSERT_EQ(run.status, 0) << run.output;
  // The values 30.0 and 25.5 show that numeric texts are stored as numbers. The merged block reads
  // (4, 5, 0, 3), with the end row and end column excluded: row 4, columns 0 to 2.
  EXPECT_EQ(run.output,
            "['Sheet1']\n"
            "['alpha', 30.0, 25.5]\n"
            "['beta', 20.0, 12.25]\n"
            "['gamma delta', '', '']\n"
            "[(4, 5, 0, 3)]\n"
            "Courier New 700 1 (0, 0, 255)\n"
            "(255, 255, 0)\n");
}

TEST_F(GridExcelIOTest, FormulasGoInAsFormulasWithTheResultTheGridShows) {
  TGvMemoryGrid source(3, 4);
  // These texts fill grid cells from (1, 1) on, which become A1 to B3. They mix plain numbers, a
  // formula typed as text, an unfinished formula and a percentage.
  const char16_t* texts[3][2] = {{u"2", u"3"}, {u"5", u"=A1*B1"}, {u"=SUM(A1", u"25%"}};
  for (int32_t r = 0; r < 3; ++r)
    for (int32_t c = 0; c < 2; ++c) source.Cell(c + 1, r + 1).Text = texts[r][c];
  // The grid shows results; the formulas behind two of them come from the owner.
  io.OnGetCellFormula = [](TGvStringGrid&, int32_t GridCol, int32_t GridRow, const std::u16string&,
                           std::u16string& Formula) {
    if (GridCol == 1 && GridRow == 2) Formula = u"=A1+B1";
    if (GridCol == 2 && GridRow == 3) Formula = u"=A1/8";
  };
  io.SetGvStringGrid(&source);
  ASSERT_TRUE(io.XLSExport(Path("formulas.xls")));

  const test::TPythonRun run = test::RunPython("xlrd, olefile", test::kFormulasAndNamesScript, folder.File("formulas.xls"));
  // A plain condition is used here instead of a skip, so that the import half below runs without
  // Python too. The skip is reported only at the end.
  if (run.available) {
    ASSERT_EQ(run.status, 0) << run.output;
    // A2 keeps the 5 shown by the grid, and B3 turns "25%" into 0.25 with the format 0%, which
    // agrees with 2/8. B2 has no shown result, only its formula, so its stored value is empty. The
    // unfinished "=SUM(A1" is not listed, since it goes in as text.
    EXPECT_EQ(run.output,
              "1 0 A1+B1 5.0 General\n"
              "1 1 A1*B1 '' General\n"
              "2 1 A1/8.0 0.25 0%\n"
              "--\n");
  }

  // The values as the grid showed them; with the cells' properties, the
  // formulas themselves.
  for (const bool properties : {false, true}) {
    TGvMemoryGrid copy(1, 1);
    io.SetGvStringGrid(&copy);
    io.Options.ImportCellProperties = properties;
    io.XLSImport(Path("formulas.xls"));
    // Without the cells' properties B2 comes back empty, because its formula was stored with an
    // empty result. "=SUM(A1" is the same in both passes, as the file holds it as text.
    const std::u16string expected[3][2] = {{u"2", u"3"},
                                           {properties ? u"=A1+B1" : u"5", properties ? u"=A1*B1" : u""},
                                           {u"=SUM(A1", properties ? u"=A1/8" : u"25%"}};
    for (int32_t r = 0; r < 3; ++r)
      for (int32_t c = 0; c < 2; ++c)
        EXPECT_EQ(copy.GetWideCells(c + 1, r + 1), expected[r][c]) << properties << " " << c << "," << r;
  }
  if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd and olefile";
}

TEST_F(GridExcelIOTest, PrintTitlesAreTheSheetRowsAndColumnsTheFixedOnesWentTo) {
  // The ranges span the whole sheet in the other direction, 256 columns or 65536 rows. Two fixed
  // rows written from sheet row 1 give (0, 2, 0, 256), and from sheet row 3 they give (2, 4, 0,
  // 256).
  const struct {
    bool rows, cols;
    int32_t gridStartRow, gridStartCol, xlsStartRow;
    const char* titles;  // as xlrd reads them: 0-based, the last row and column excluded
  } cases[] = {
      {true, true, 0, 0, 1, "Print_Titles 1 0 [(0, 2, 0, 256), (0, 65536, 0, 1)]\n"},
      {true, false, 0, 0, 1, "Print_Titles 1 0 [(0, 2, 0, 256)]\n"},
      {false, true, 0, 0, 1, "Print_Titles 1 0 [(0, 65536, 0, 1)]\n"},
      // Fixed rows written lower down repeat where they are.
      {true, false, 0, 1, 3, "Print_Titles 1 0 [(2, 4, 0, 256)]\n"},
      // Fixed rows and columns that are not written repeat nothing.
      {true, true, 2, 1, 1, ""},
      {false, false, 0, 0, 1, ""},
  };
  std::string paths;
  // The loop variable must stay a reference, because the file number is worked out below from its
  // address within the array.
  for (const auto& c : cases) {
    // Two fixed rows, one fixed column.
    TGvMemoryGrid source(3, 4, 1, 2);
    source.PrintSettings().RepeatFixedRows = c.rows;
    source.PrintSettings().RepeatFixedCols = c.cols;
    io.SetGvStringGrid(&source);
    io.SetGridStartRow(c.gridStartRow);
    io.SetGridStartCol(c.gridStartCol);
    io.SetXlsStartRow(c.xlsStartRow);
    const std::string path = folder.File("titles" + std::to_string(&c - cases) + ".xls");
    ASSERT_TRUE(io.XLSExport(platform::Utf8ToUtf16(path)));
    // The paths are joined with semicolons, so that one Python run reads all the files in the
    // order of the cases.
    paths += (paths.empty() ? "" : ";") + path;
  }
  const test::TPythonRun run = test::RunPython("xlrd, olefile", test::kFormulasAndNamesScript, paths);
  if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd and olefile";
  ASSERT_EQ(run.status, 0) << run.output;
  std::string expected;
  // Every file adds a closing "--" line, even one without titles, which keeps the expected text in
  // step with the list of paths.
  for (const auto& c : cases) expected += c.titles + std::string("--\n");
  EXPECT_EQ(run.output, expected);
}

// The two ranges of the print titles are written "=$A$1:$IV$2, $A$1:$A$65536":
// the space after the comma is kept in the name's formula as a space token
// (tAttr 0x19, space 0x40, before a token 0, one blank).
TEST_F(GridExcelIOTest, PrintTitlesSeparateTheirRangesByCommaAndSpace) {
  TGvMemoryGrid source(3, 4, 1, 2);
  source.PrintSettings().RepeatFixedRows = true;
  source.PrintSettings().RepeatFixedCols = true;
  io.SetGvStringGrid(&source);
  io.SetGridStartRow(0);
  io.SetGridStartCol(0);
  const std::string path = folder.File("spaced.xls");
  ASSERT_TRUE(io.XLSExport(platform::Utf8ToUtf16(path)));
  const test::TPythonRun run = test::RunPython("xlrd", R"(import sys, xlrd
book = xlrd.open_workbook(sys.argv[1])
for n in book.name_obj_list:
    print(n.name, n.raw_formula.hex())
)",
                                               path);
  if (!run.available) GTEST_SKIP() << "python3-xlrd is not installed";
  ASSERT_EQ(run.status, 0) << run.output;
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // output begins with the name.
  EXPECT_EQ(run.output.rfind("Print_Titles ", 0), 0u) << run.output;
  EXPECT_NE(run.output.find("19400001"), std::string::npos) << run.output;
}

TEST_F(GridExcelIOTest, ExportIntoAnExistingFileFindsOrAddsTheSheet) {
  TGvMemoryGrid source(4, 4);
  FillSample(source);
  io.SetGvStringGrid(&source);
  ASSERT_TRUE(io.XLSExport(Path("book.xls"), u"Data"));
  // Sheet names are matched without regard to case: "DATA" finds the sheet "Data", replaces it and
  // leaves its own spelling behind.
  ASSERT_TRUE(io.XLSExport(Path("book.xls"), u"DATA"));
  // Index 0 puts the new sheet at the end, giving DATA, Other. Index 2 then makes "Second" the
  // second sheet and moves "Other" to third place.
  ASSERT_TRUE(io.XLSExport(Path("book.xls"), u"Other", 0));
  ASSERT_TRUE(io.XLSExport(Path("book.xls"), u"Second", 2));
  io.LoadSheetNames(Path("book.xls"));
  EXPECT_EQ(io.SheetNames(), (std::vector<std::u16string>{u"DATA", u"Second", u"Other"}));
}

TEST_F(GridExcelIOTest, OverwriteModes) {
  TGvMemoryGrid source(2, 2);
  source.Cell(1, 1).Text = u"new";
  io.SetGvStringGrid(&source);
  const std::string path = folder.File("kept.xls");
  // The temporary stream is destroyed at the end of this statement, so the nine bytes are on disk
  // before the export looks at the file.
  std::ofstream(path) << "old bytes";

  io.Options.ExportOverwrite = TOverwriteMode::omWarn;
  {
    // The scripted answers live only within this block, so the No given here cannot serve the
    // second export.
    const platform::testing::TScriptedAnswers answers(platform::mrNo);
    EXPECT_FALSE(io.XLSExport(Path("kept.xls")));
    ASSERT_EQ(answers.Requests().size(), 1u);
    EXPECT_EQ(answers.Requests()[0].text, u"File " + Path("kept.xls") + u" already exists\nOk to overwrite ?");
  }
  EXPECT_EQ(std::filesystem::file_size(path), 9u) << "declined: the old file stays";
  {
    const platform::testing::TScriptedAnswers answers(platform::mrYes);
    // The old bytes are no workbook, so after a Yes the export has to replace the file and cannot
    // add a sheet to it.
    EXPECT_TRUE(io.XLSExport(Path("kept.xls")));
  }
  TGvMemoryGrid copy(1, 1);
  io.SetGvStringGrid(&copy);
  io.XLSImport(Path("kept.xls"));
  EXPECT_EQ(copy.GetWideCells(1, 1), u"new");
}

TEST_F(GridExcelIOTest, ImportErrorsNameTheSheetOrTheRange) {
  TGvMemoryGrid source(2, 2);
  io.SetGvStringGrid(&source);
  ASSERT_TRUE(io.XLSExport(Path("one.xls"), u"Sheet2"));
  std::ofstream(folder.File("list.TXT")) << "a\tb\n";
  // MessageOf returns the exception's text, or "<no exception>" when the call goes through. The
  // last two cases are therefore successes: a sheet name in another case, and index 0.
  const struct {
    std::function<void()> call;
    std::u16string message;
  } cases[] = {
      {[&] { io.XLSImport(Path("one.xls"), std::u16string()); }, u"Invalid sheet name: \"\""},
      {[&] { io.XLSImport(Path("one.xls"), u"missing"); }, u"Invalid sheet name: \"missing\""},
      {[&] { io.XLSImport(Path("one.xls"), 5); },
       u"The index \"5\" of the property \"ActiveSheet\" is not in the range 1-1"},
      {[&] { io.XLSImport(Path("list.TXT")); },
       u"The index \"1\" of the property \"ActiveSheet\" is not in the range 1-0"},
      {[&] { io.XLSImport(Path("one.xls"), u"sheet2"); }, u"<no exception>"},
      {[&] { io.XLSImport(Path("one.xls"), 0); }, u"<no exception>"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.call), c.message);
  io.LoadSheetNames(Path("list.TXT"));
  EXPECT_EQ(io.SheetNamesCount(), 0);

  // With no grid attached the export must fail before it creates the file, which the last check
  // confirms.
  TGvGridExcelIO unattached;
  EXPECT_EQ(MessageOf([&] { unattached.XLSExport(Path("none.xls")); }),
            u"There is no GvStringGrid assigned to this component");
  EXPECT_FALSE(std::filesystem::exists(folder.File("none.xls")));
}

TEST_F(GridExcelIOTest, AGridWorkbookGoesWholeIntoANewFileAndComesBackTabByTab) {
  TGvMemoryWorkbook tabs;
  for (const char16_t* name : {u"Words", u"Sheet1", u"Counts"}) {
    tabs.GetSheets().Add().SetName(name);
    // The tab just added is the last one, hence Count() - 1. Each tab carries its own name as cell
    // text, so that a mix-up between tabs would show after the import.
    TGvMemoryGrid& sheet = tabs.Sheet(tabs.GetSheets().Count() - 1);
    sheet.SetColCountEx(2);
    sheet.SetRowCountEx(2);
    sheet.Cell(1, 1).Text = name;
  }
  // Tabs count from 0 while the file's sheets count from 1, so tab 1 and the file's sheet 2 are
  // both "Sheet1".
  tabs.SetActiveSheet(1);
  io.SetGvGridWorkbook(&tabs);
  // Sheet 2 is the file's active sheet.
  ASSERT_TRUE(io.XLSExport(Path("tabs.xls"), {}, -1, 2));
  EXPECT_EQ(tabs.ActiveSheet(), 1) << "the grid workbook ends on the tab it was on";
  io.LoadSheetNames(Path("tabs.xls"));
  EXPECT_EQ(io.SheetNames(), (std::vector<std::u16string>{u"Words", u"Sheet1", u"Counts"}));

  TGvMemoryWorkbook copy;
  io.SetGvGridWorkbook(&copy);
  io.XLSImport(Path("tabs.xls"));
  ASSERT_EQ(copy.GetSheets().Count(), 3);
  // ImportActiveSheet is still off here, so the first tab is active although the file marks its
  // second sheet.
  EXPECT_EQ(copy.ActiveSheet(), 0);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(copy.GetSheets().GetItem(i).Name(), tabs.GetSheets().GetItem(i).Name());
    EXPECT_EQ(copy.Sheet(i).GetWideCells(1, 1), tabs.GetSheets().GetItem(i).Name());
  }
  io.Options.ImportActiveSheet = true;
  // This import goes into the same workbook again, which already holds three tabs. Adding without
  // clearing would give six.
  io.XLSImport(Path("tabs.xls"));
  EXPECT_EQ(copy.GetSheets().Count(), 3) << "the tabs are cleared first";
  EXPECT_EQ(copy.ActiveSheet(), 1) << "the file's active sheet";
}

TEST(GridExcelIOOptionsTest, SettersKeepTheirRanges) {
  TGvGridExcelIO io;
  // A negative column gives 1 and not the nearest allowed value 0, while an explicit 0 is accepted
  // and takes in the first column.
  io.SetGridStartCol(-1);
  EXPECT_EQ(io.GridStartCol(), 1);
  io.SetGridStartCol(0);
  EXPECT_EQ(io.GridStartCol(), 0);
  io.SetXlsStartRow(0);
  EXPECT_EQ(io.XlsStartRow(), 1);
  // The zoom is held between 10 and 400: 5 is raised to 10 and 1000 is lowered to 400.
  io.SetZoom(5);
  EXPECT_EQ(io.Zoom(), 10);
  io.SetZoom(1000);
  EXPECT_EQ(io.Zoom(), 400);

  TGridIOOptions source;
  source.ImportCellProperties = true;
  source.ImportActiveSheet = true;
  source.ExportHardBorders = true;
  TGridIOOptions target;
  target.Assign(source);
  EXPECT_TRUE(target.ImportCellProperties);
  EXPECT_TRUE(target.ImportActiveSheet);
  EXPECT_FALSE(target.ExportHardBorders) << "only the import switches are copied";
}

}  // namespace
}  // namespace qm::gridxls
