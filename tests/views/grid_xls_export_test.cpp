// A list grid saved as a workbook and read back with python3's xlrd: the
// sheets and their names, where the heading row and the data go with and
// without column statistics, number formats, the plot-division sheet, the
// split of a long list over sheets, and a stopped export.
#include "views/grid_xls_export.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>

#include "grid_export_fixture.h"
#include "platform/rt/globals.h"
#include "platform/rt/utf.h"
#include "tests/platform/services/recording_responder.h"

namespace qm::views {
namespace {

using platform::testing::TScriptedAnswers;

// First line: the sheet names; then for each "sheet:row:column" asked, the
// cell's value and number format, or "none" outside the sheet.
constexpr const char* kXlrdCells = R"(import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
print('|'.join(s.name for s in book.sheets()))
for cell_ref in sys.argv[2:]:
    s, r, c = (int(x) for x in cell_ref.split(':'))
    sheet = book.sheet_by_index(s)
    if r >= sheet.nrows or c >= sheet.ncols:
        print(cell_ref, 'none')
        continue
    cell = sheet.cell(r, c)
    print(cell_ref, repr(cell.value), book.format_map[book.xf_list[cell.xf_index].format_key].format_str)
)";

class GridXlsExportTest : public testing::GridExportTest {
protected:
  void SetUp() override {
    GridExportTest::SetUp();
    const std::string missing = testing::PythonModuleMissing("xlrd");
    if (!missing.empty()) GTEST_SKIP() << missing;
  }

  // Saves the workbook and reads the cells asked back.
  std::string SaveAndRead(const std::vector<std::string>& cells, int32_t divisions = 8) {
    const TScriptedAnswers answers(platform::mrNo);
    TWorkbookExportDetails details;
    details.title = u"Key words 12/12/2026";
    details.plot_divisions = divisions;
    EXPECT_EQ(SaveToXLS(grid, settings, Path(), details), TExportOutcome::Saved);
    EXPECT_FALSE(grid.DoingExcel);
    EXPECT_FALSE(std::filesystem::exists(PathOf("list.txt"))) << "no side file next to the workbook";
    std::vector<std::string> arguments{Path()};
    arguments.insert(arguments.end(), cells.begin(), cells.end());
    return testing::RunPython(kXlrdCells, arguments);
  }

  std::string Path() const { return PathOf("list.xls"); }
};

TEST_F(GridXlsExportTest, WithoutStatisticsTheHeadingRowIsRowTwoAndNumbersKeepTheirFormats) {
  Bind();
  grid.On_DataTweak = [](TQMGvStringGrid&, int32_t, int32_t, grid_alternatives, bool, TGridCellRec& rec) {
    if (rec.cell_column == testing::TFakeList::kShare) rec.as_percent = true;
    if (rec.cell_column == testing::TFakeList::kDate) rec.caption = u"1990";
  };
  EXPECT_EQ(SaveAndRead({"0:0:2", "0:1:1", "0:2:1", "0:2:5", "0:3:1", "0:3:2", "0:3:3", "0:5:1"}),
            "Quillmark list no list\n"
            "0:0:2 'Key words 12/12/2026' General\n"
            "0:1:1 '' General\n"
            "0:2:1 'Word' General\n"
            "0:2:5 '1990' 0\n"
            "0:3:1 '<alpha>' General\n"
            "0:3:2 30.0 0\n"
            "0:3:3 0.25 0.00%\n"
            "0:5:1 'gamma' General\n");
}

TEST_F(GridXlsExportTest, StatisticsComeAboveTheHeadingRowAndStopAtTheTotalsRecord) {
  struct TCase {
    int32_t divisions;
    std::vector<std::string> cells;
    std::string expected;
  };
  const TCase cases[] = {
      {8, {"0:1:0", "0:2:0", "0:2:2", "0:5:2", "0:8:2", "0:17:1", "0:18:1"},
       "0:1:0 'Basic statistics' General\n0:2:0 'Sum' General\n0:2:2 60.0 0\n0:5:2 20.0 0.00\n"
       "0:8:2 0.5 0%\n0:17:1 'Word' General\n0:18:1 '<alpha>' General\n"},
      // Twelve divisions are all the totals hold: rows of more stay empty.
      {14, {"0:19:0", "0:19:2", "0:20:0", "0:20:2", "0:23:1", "0:24:2"},
       "0:19:0 'Division 12' General\n0:19:2 0.12 0%\n0:20:0 '' General\n0:20:2 '' General\n"
       "0:23:1 'Word' General\n0:24:2 30.0 0\n"},
  };
  Bind();
  list.SetColumnTotalsComputed(true);
  grid.ColumnTotalsShowing = true;
  // Into the list's own headings after the grid was bound, as the command
  // computes them: the grid's copy of the headings has none.
  datamodel::grid_head_type32 freq = list.GridHeadings().GetHeading(testing::TFakeList::kFreq);
  freq.column_totals = {60, 30, 10, 20, 10};
  for (int k = 5; k < datamodel::kColumnTotalValues; ++k)
    freq.column_totals[static_cast<std::size_t>(k)] = k == 5 ? 50 : k - 4;
  list.GridHeadings().SetHeading(testing::TFakeList::kFreq, freq);
  for (const TCase& c : cases) {
    const std::string read = SaveAndRead(c.cells, c.divisions);
    EXPECT_EQ(read.substr(read.find('\n') + 1), c.expected) << c.divisions << " divisions";
  }
}

TEST_F(GridXlsExportTest, APlotListGetsASheetOfDivisionHeadings) {
  Bind({}, platform::list_type::KeyWordsPlot);
  datamodel::grid_head_type32 plot = list.GridHeadings().GetHeading(testing::TFakeList::kPlot);
  plot.alignment = 4;
  list.GridHeadings().SetHeading(testing::TFakeList::kPlot, plot);
  std::vector<std::string> cells;
  for (int c = 0; c <= 10; ++c) cells.push_back("1:2:" + std::to_string(c));
  const std::string read = SaveAndRead(cells);
  EXPECT_EQ(read.substr(read.find('|')), "|Plot divisions\n"
            "1:2:0 'Divisions' General\n1:2:1 '1/8' General\n1:2:2 '2/8' General\n1:2:3 '3/8' General\n"
            "1:2:4 '4/8' General\n1:2:5 '5/8' General\n1:2:6 '6/8' General\n1:2:7 '7/8' General\n"
            "1:2:8 '8/8' General\n1:2:9 '' General\n1:2:10 'First plot position' General\n");
}

TEST_F(GridXlsExportTest, ALongListGoesOnOverAContinuedSheet) {
  constexpr int32_t kEntries = 66000;
  for (int32_t i = 4; i <= kEntries; ++i) list.AddEntry(u"w" + platform::Utf8ToUtf16(std::to_string(i)), i);
  Bind();
  settings.columns = {2};
  // Entry k is workbook row k + 2; the sheet holds 65,532 rows.
  EXPECT_EQ(SaveAndRead({"0:65532:2", "1:1:2", "1:470:2"}),
            "Quillmark list no list|no list 1 continued\n0:65532:2 65530.0 0\n1:1:2 65531.0 0\n1:470:2 66000.0 0\n");
}

TEST_F(GridXlsExportTest, AStoppedOrFailedExportKeepsTheOldWorkbookAndSaysWhy) {
  struct TCase {
    const char* name;
    std::function<void()> interrupt;
    TExportOutcome outcome;
    std::u16string message;  // before the file's name
    std::u16string why;      // after it
  };
  Bind();
  const std::string path = Path();
  const TCase cases[] = {
      {"stopped", [] { platform::panic_mode = 2; }, TExportOutcome::Stopped, u"Stopped when processing ", u""},
      {"failed half-way", [] { throw std::runtime_error("no more memory"); }, TExportOutcome::Failed,
       u"Failed to save ", u": no more memory"},
  };
  for (const TCase& c : cases) {
    std::ofstream(path) << "the old workbook";
    int32_t rows = 0;
    platform::SetYieldHook([&] {
      if (++rows == 3) c.interrupt();
    });
    const TScriptedAnswers answers(platform::mrOk);
    EXPECT_EQ(SaveToXLS(grid, settings, path, {}), c.outcome) << c.name;
    platform::panic_mode = 0;
    EXPECT_EQ(FileText(path), "the old workbook") << c.name;
    ASSERT_EQ(answers.Requests().size(), 1u) << c.name;
    EXPECT_EQ(answers.Requests()[0].text, c.message + platform::Utf8ToUtf16(path) + c.why) << c.name;
    EXPECT_FALSE(grid.DoingExcel) << c.name;
    EXPECT_EQ(grid.OutputMode(), TQMoutput::Screen) << c.name;
  }
}

}  // namespace
}  // namespace qm::views
