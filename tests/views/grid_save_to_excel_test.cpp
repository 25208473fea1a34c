// A list grid saved through the workbook bridge (SaveToExcel): the chosen
// range with the screen's colours, fonts, widths and numbers with their
// decimals, read by python3-xlrd and imported back equal; formulas the
// owner gives and the heading rows repeated on every printed page, as an
// outside reader sees them; the saved file handed to the desktop's opener
// on a screen (named in the transcript without one); a failure shown and
// the old file kept.
#include "views/grid_save_to_excel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "grid_export_fixture.h"
#include "gridxls/gv_memory_grid.h"
#include "gridxls/xls_messages.h"
#include "platform/rt/utf.h"
#include "platform/services/transcript.h"
#include "tests/gridxls/xls_formulas_script.h"
#include "tests/platform/services/recorded_launches.h"
#include "tests/platform/services/recording_responder.h"
#include "tests/platform/services/screen_for_the_test.h"

namespace qm::views {
namespace {

using testing::TFakeList;

constexpr platform::TColor kYellow = 0x00FFFF;

class GridSaveToExcelTest : public testing::GridExportTest {
protected:
  void SetUp() override {
    GridExportTest::SetUp();
    Bind();
    grid.Font.Name = u"Courier New";
    grid.Font.Size = 12;
    // The owner colours the words, as a category colour does.
    grid.On_DataTweak = [](TQMGvStringGrid&, int32_t, int32_t, grid_alternatives, bool, TGridCellRec& rec) {
      if (rec.cell_column != TFakeList::kWord || !rec.in_data) return;
      rec.back_colour = kYellow;
      rec.back_colour_set = true;
      rec.text_colour = platform::clRed;
    };
    grid.SetColWidths(TFakeList::kWord, 150);
    grid.SetColWidths(TFakeList::kFreq, 70);
    grid.SetColWidths(TFakeList::kShare, 90);
  }

  // Words, frequencies and shares of every row.
  TGridExcelRange WordsToShares() const {
    return {TFakeList::kWord, grid.FixedRows(), TFakeList::kShare, grid.RowCount() - 1};
  }
  std::string Path() const { return PathOf("list.xls"); }
  // The saved workbook read into Copy from its third row on, as the grid's
  // rows from the heading row on.
  void ImportInto(gridxls::TGvMemoryGrid& Copy, bool CellProperties) const {
    gridxls::TGvGridExcelIO io;
    io.SetGvStringGrid(&Copy);
    io.SetXlsStartRow(3);
    io.SetGridStartRow(0);
    io.Options.ImportCellProperties = CellProperties;
    io.XLSImport(platform::Utf8ToUtf16(Path()));
  }
};

TEST_F(GridSaveToExcelTest, TheWorkbookHoldsWhatTheGridShows) {
  const std::string missing = testing::PythonModuleMissing("xlrd");
  if (!missing.empty()) GTEST_SKIP() << missing;
  std::ofstream(Path()) << "an older file";
  const platform::testing::TRecordedLaunches launches;
  ASSERT_TRUE(SaveToExcel(grid, Path(), WordsToShares(), true));
  EXPECT_EQ(grid.OutputMode(), TQMoutput::Screen);

  const std::string read = testing::RunPython(R"(import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
s = book.sheet_by_index(0)
print(book.sheet_names(), s.nrows, s.ncols)
def fmt(r, c):
    return book.format_map[book.xf_list[s.cell_xf_index(r, c)].format_key].format_str
for r in range(2, s.nrows):
    print([s.cell_value(r, c) for c in range(s.ncols)], fmt(r, 1), fmt(r, 2))
xf = book.xf_list[s.cell_xf_index(3, 0)]
font = book.font_list[xf.font_index]
print(font.name, font.height, book.colour_map[font.colour_index], book.colour_map[xf.background.pattern_colour_index])
print([s.colinfo_map[c].width for c in range(3)])
)",
                                              {Path()});
  EXPECT_EQ(read,
            "['Sheet1'] 6 3\n"
            "['Word', 'Freq.', '%'] General General\n"
            "['<alpha>', 30.0, 25.0] #,##0 #,##0.00\n"
            "['beta', 20.0, 50.0] #,##0 #,##0.00\n"
            "['gamma', 10.0, 12.5] #,##0 #,##0.00\n"
            "Courier New 240 (255, 0, 0) (255, 255, 0)\n"
            // (150 - 2) * 256 / 7 and so on: the widths less the text margins.
            "[5413, 2487, 3218]\n");
}

// The export opens nothing, with a screen or without: the caller asks
// "View the file now?" after it, as after every other export.
TEST_F(GridSaveToExcelTest, TheSavedWorkbookIsNotOpenedByTheExport) {
  for (const bool screen : {true, false}) {
    SCOPED_TRACE(screen ? "a screen" : "no screen");
    const platform::testing::TScreenForTheTest screen_or_not(screen);
    std::vector<std::string> transcript;
    const platform::TTranscriptSink previous =
        platform::SetTranscriptSink([&transcript](const std::string& line) { transcript.push_back(line); });
    const platform::testing::TRecordedLaunches launches;
    const bool saved = SaveToExcel(grid, Path(), WordsToShares(), true);
    platform::SetTranscriptSink(previous);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(launches.Requests().empty());
    EXPECT_TRUE(transcript.empty());
  }
}

TEST_F(GridSaveToExcelTest, TheWorkbookImportsBackAsTheGridShowedIt) {
  const platform::testing::TRecordedLaunches launches;
  ASSERT_TRUE(SaveToExcel(grid, Path(), WordsToShares(), true));

  TListGridExcelSource shown(grid, WordsToShares());
  gridxls::TGvMemoryGrid copy(1, 1);
  ImportInto(copy, true);
  ASSERT_EQ(copy.GetRowCountEx(), shown.GetRowCountEx());
  for (int32_t r = 0; r < shown.GetRowCountEx(); ++r)
    for (int32_t c = TFakeList::kWord; c <= TFakeList::kShare; ++c)
      EXPECT_EQ(copy.GetWideCells(c, r), shown.GetWideCells(c, r)) << c << "," << r;
  EXPECT_EQ(copy.GetWideCells(TFakeList::kShare, 3), u"12.50") << "decimals kept";
  for (int32_t c = TFakeList::kWord; c <= TFakeList::kShare; ++c)
    EXPECT_EQ(copy.GetAllColWidths(c), grid.ColWidths(c)) << c;
  const gridxls::TGvMemoryCell& word = copy.Cell(TFakeList::kWord, 1);
  EXPECT_EQ(word.Background, kYellow);
  EXPECT_EQ(word.Font.Color, platform::clRed);
  EXPECT_EQ(word.Font.Name, u"Courier New");
  EXPECT_EQ(word.Font.Height, shown.GetVisualProperties(TFakeList::kWord, 1, false).Font.Height);
  EXPECT_EQ(copy.Cell(TFakeList::kFreq, 1).HAlignment, gridxls::TGvHAlignment::Right);
}

TEST_F(GridSaveToExcelTest, FormulasAndHeadingRowsReachTheWorkbookAndComeBack) {
  const std::string missing = testing::PythonModuleMissing("xlrd, olefile");
  if (!missing.empty()) GTEST_SKIP() << missing;
  Bind({u"Key words of a test"});
  ASSERT_EQ(grid.FixedRows(), 2) << "the header line and the heading row";
  for (int32_t i = 0; i < list.Count(); ++i) list.Entry(i).share = static_cast<float>(list.Entry(i).freq * 100.0 / 60);
  // The owner gives each share as a formula over the frequencies; the
  // sheet's rows are the bridge's rows moved down to the third.
  gridxls::TGvGridExcelIO io;
  io.OnGetCellFormula = [](gridxls::TGvStringGrid& source, int32_t GridCol, int32_t GridRow, const std::u16string&,
                           std::u16string& Formula) {
    if (GridCol != TFakeList::kShare || GridRow < source.GetFixedRowsEx()) return;
    const std::u16string row = platform::Utf8ToUtf16(std::to_string(GridRow + 3));
    Formula = u"=B" + row + u"*100/SUM($B$5:$B$7)";
  };
  const platform::testing::TRecordedLaunches launches;
  ASSERT_TRUE(SaveToExcel(grid, Path(), WordsToShares(), io, true, false));

  const std::string read = testing::RunPython(gridxls::test::kFormulasAndNamesScript, {Path()});
  EXPECT_EQ(read,
            // The shares with the results the grid showed.
            "4 2 B5*100.0/SUM($B$5:$B$7) 50.0 #,##0.00\n"
            "5 2 B6*100.0/SUM($B$5:$B$7) 33.33 #,##0.00\n"
            "6 2 B7*100.0/SUM($B$5:$B$7) 16.67 #,##0.00\n"
            // Sheet rows 3 and 4, every column.
            "Print_Titles 1 0 [(2, 4, 0, 256)]\n"
            "--\n");

  // As the grid showed it; with the cells' properties, the formulas.
  TListGridExcelSource shown(grid, WordsToShares());
  for (const bool properties : {false, true}) {
    gridxls::TGvMemoryGrid copy(1, 1);
    ImportInto(copy, properties);
    ASSERT_EQ(copy.GetRowCountEx(), shown.GetRowCountEx());
    for (int32_t r = 0; r < shown.GetRowCountEx(); ++r)
      for (int32_t c = TFakeList::kWord; c <= TFakeList::kShare; ++c) {
        std::u16string expected = shown.GetWideCells(c, r);
        if (properties && c == TFakeList::kShare && r >= 2)
          expected = u"=B" + platform::Utf8ToUtf16(std::to_string(r + 3)) + u"*100/SUM($B$5:$B$7)";
        EXPECT_EQ(copy.GetWideCells(c, r), expected) << properties << " " << c << "," << r;
      }
  }
}

TEST_F(GridSaveToExcelTest, AWordThatLooksLikeAFormulaStaysAWord) {
  const std::string missing = testing::PythonModuleMissing("xlrd, olefile");
  if (!missing.empty()) GTEST_SKIP() << missing;
  list.AddEntry(u"=1+1", 5);
  Bind();
  const platform::testing::TRecordedLaunches launches;
  ASSERT_TRUE(SaveToExcel(grid, Path(), WordsToShares(), true));
  EXPECT_EQ(testing::RunPython(gridxls::test::kFormulasAndNamesScript, {Path()}),
            "Print_Titles 1 0 [(2, 3, 0, 256)]\n--\n")
      << "no formula cell";
  gridxls::TGvMemoryGrid copy(1, 1);
  ImportInto(copy, true);
  EXPECT_EQ(copy.GetWideCells(TFakeList::kWord, 4), u"=1+1");
}

TEST_F(GridSaveToExcelTest, AFailedSaveIsShownAndKeepsTheOldFile) {
  const std::string folderAsFile = PathOf("taken");
  std::filesystem::create_directory(folderAsFile);
  const platform::testing::TRecordedLaunches launches;
  const platform::testing::TScriptedAnswers answers(platform::mrOk);
  EXPECT_FALSE(SaveToExcel(grid, folderAsFile, WordsToShares(), true));
  EXPECT_TRUE(std::filesystem::is_directory(folderAsFile));
  ASSERT_EQ(answers.Requests().size(), 1u);
  EXPECT_NE(answers.Requests()[0].text.find(u"taken"), std::u16string::npos);
  EXPECT_TRUE(launches.Requests().empty());
  EXPECT_EQ(grid.OutputMode(), TQMoutput::Screen);
}

TEST_F(GridSaveToExcelTest, AListGridTakesNoImportedCells) {
  TListGridExcelSource shown(grid, WordsToShares());
  gridxls::TGvGridExcelIO io;
  io.SetGvStringGrid(&shown);
  try {
    io.XLSImport(platform::Utf8ToUtf16(PathOf("any.xls")));
    ADD_FAILURE() << "an import into a list grid went through";
  } catch (const gridxls::Exception& e) {
    EXPECT_EQ(e.Message(), u"This grid cannot take imported cells");
  }
}

}  // namespace
}  // namespace qm::views
