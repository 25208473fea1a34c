// What a grid's workbook holds when read back with python3's xlrd: the
// fill colours of descriptive cells and of colour categories, columns as
// wide as the grid's columns or their widest text, numbers with the
// decimals the grid shows (a key word's p value of 3.7e-68 kept as such,
// not 0), pairs of numbers in two columns, and a time line's period
// headings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "concordance/derived_lists.h"
#include "datamodel/heading_sets.h"
#include "grid_export_fixture.h"
#include "keywords/keyword_list.h"
#include "platform/rt/globals.h"
#include "tests/platform/services/recording_responder.h"
#include "views/grid_xls_export.h"
#include "views/timeline_cell.h"

namespace qm::views {
namespace {

using platform::testing::TScriptedAnswers;

// For each "sheet:row:column" asked: the value, the number format and the
// colour a solid fill shows (its palette index), or "none"; for each
// "width:column" the column's width in 1/256 of a character.
constexpr const char* kXlrdValues = R"(import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
for ask in sys.argv[2:]:
    if ask.startswith('width:'):
        c = int(ask[6:])
        info = book.sheet_by_index(0).colinfo_map.get(c)
        print(ask, info.width if info else 'default')
        continue
    s, r, c = (int(x) for x in ask.split(':'))
    sheet = book.sheet_by_index(s)
    if r >= sheet.nrows or c >= sheet.ncols:
        print(ask, 'none')
        continue
    cell = sheet.cell(r, c)
    xf = book.xf_list[cell.xf_index]
    fill = xf.background.pattern_colour_index if xf.background.fill_pattern == 1 else '-'
    value = ('%.4g' % cell.value) if cell.ctype == xlrd.XL_CELL_NUMBER else repr(cell.value)
    print(ask, value, book.format_map[xf.format_key].format_str, fill)
)";

class GridXlsValuesTest : public testing::GridExportTest {
protected:
  void SetUp() override {
    GridExportTest::SetUp();
    const std::string missing = testing::PythonModuleMissing("xlrd");
    if (!missing.empty()) GTEST_SKIP() << missing;
  }

  std::string SaveAndRead(const std::vector<std::string>& asked) {
    TWorkbookExportDetails details;
    details.title = u"Key words";
    details.plot_divisions = 8;
    EXPECT_EQ(SaveToXLS(grid, settings, Path(), details), TExportOutcome::Saved);
    std::vector<std::string> arguments{Path()};
    arguments.insert(arguments.end(), asked.begin(), asked.end());
    return testing::RunPython(kXlrdValues, arguments);
  }

  std::string Path() const { return PathOf("values.xls"); }
};

// The key-word list as the main window shows it: its p value column keeps
// six decimals on screen, and the workbook keeps the value itself.
TEST_F(GridXlsValuesTest, KeyWordsKeepTheirPValuesAndTheDecimalsShown) {
  keywords::TKeyWordList kws(datamodel::EntriesClassOf<keywords::TKeyWordEntry>(), nullptr, 0);
  kws.SetUnicode(true);
  kws.SetGridHeadings(datamodel::NewStandardGridHeaderList(platform::list_type::KeyWords,
                                                           platform::TTimeLinePlotbase{}, false));
  struct TRow {
    const char16_t* word;
    float keyness;
  };
  for (const TRow& row : {TRow{u"LIBRARY", 304.3586f}, TRow{u"BOOK", 25.0f}}) {
    keywords::TKeyword_entry_rec rec;
    rec.freq_text = 40;
    rec.freq_ref = 3;
    rec.keyness = row.keyness;
    rec.word = datamodel::MakeStoredWord(row.word, true, kws.Codepage);
    kws.Add(std::make_unique<keywords::TKeyWordEntry>(&kws, rec, true));
  }
  Bind({}, platform::list_type::KeyWords, &kws);
  const TScriptedAnswers answers(platform::mrNo);
  // Row 2 the headings; LIBRARY on row 3, BOOK on row 4; column 7 keyness,
  // 8 the p value.
  EXPECT_EQ(SaveAndRead({"0:2:8", "0:3:1", "0:3:7", "0:3:8", "0:4:8", "width:1", "width:8"}),
            // Fill colour 19 of the library's palette is 26 of the file's.
            "0:2:8 'P' General 26\n"
            "0:3:1 'LIBRARY' General -\n"
            "0:3:7 304.4 0.00 -\n"
            "0:3:8 3.7e-68 0.000000 -\n"
            "0:4:8 5.733e-07 0.000000 -\n"
            "width:1 5486\n"
            "width:8 3657\n");
}

TEST_F(GridXlsValuesTest, CategoryColoursPairsAndWideTextsAreWritten) {
  list.AddEntry(std::u16string(60, u'w'), 5);
  Bind();
  // row: the list's entry; alpha 0, beta 1.
  grid.On_DataTweak = [](TQMGvStringGrid&, int32_t, int32_t row, grid_alternatives, bool, TGridCellRec& rec) {
    if (row == 0 && rec.cell_column == testing::TFakeList::kWord) {
      rec.category_colour_set = true;
      rec.back_colour = 0x0000FF;  // red
    }
    if (row == 1 && rec.cell_column == testing::TFakeList::kShare) {
      rec.value_pair = true;
      rec.pair_first = 1.5f;
      rec.pair_second = 2.25f;
    }
  };
  const TScriptedAnswers answers(platform::mrNo);
  // The word column fits its widest word; the others keep the grid's width
  // (at least 100 pixels).
  EXPECT_EQ(SaveAndRead({"0:3:1", "0:4:3", "0:4:4", "width:1", "width:2"}),
            "0:3:1 '<alpha>' General 10\n"
            "0:4:3 1.5 0.00 -\n"
            "0:4:4 2.25 0.00 -\n"
            "width:1 25673\n"
            "width:2 3657\n");
}

// A text longer than a workbook cell shows is cut there, and the user
// told: one longer than a cell holds at all as well, not the whole export
// refused.
class GridXlsLongTextTest : public GridXlsValuesTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(GridXlsLongTextTest, IsCutWithTheUserTold) {
  list.AddEntry(std::u16string(GetParam(), u'x'), 1);
  Bind();
  const TScriptedAnswers answers(platform::mrOk);
  const std::string cell = SaveAndRead({"0:6:1"});
  EXPECT_EQ(cell.rfind("0:6:1 '" + std::string(32767, 'x') + "' ", 0), 0u) << cell.substr(0, 80);
  const auto told = std::find_if(answers.Requests().begin(), answers.Requests().end(),
                                 [](const platform::TMessageRequest& r) { return r.resource_id == "_QMTextsCutInWorkbook"; });
  ASSERT_NE(told, answers.Requests().end());
  EXPECT_NE(told->text.find(u"32767"), std::u16string::npos);
}

INSTANTIATE_TEST_SUITE_P(Lengths, GridXlsLongTextTest, ::testing::Values(40000, 65536, 70000));

// A time line's heading rows: over each period's two columns its date, and
// under it "Hits" and "Words", over the numbers they name.
TEST_F(GridXlsValuesTest, TimeLinesGetTheirPeriodHeadingRows) {
  concordance::TTimelineList timelines(0, 1252, 1033);
  timelines.SetGridHeadings(datamodel::NewStandardGridHeaderList(platform::list_type::TimeLine,
                                                                 platform::TTimeLinePlotbase::Year, false));
  timelines.OverallTimeLine.basis = static_cast<uint8_t>(platform::TTimeLinePlotbase::Year);
  timelines.OverallTimeLine.start = 2451545;  // the Julian day of 1 January 2000
  timelines.OverallTimeLine.per_period = {{3, 100}, {5, 120}};
  Bind({}, platform::list_type::TimeLine, &timelines);
  constexpr int32_t kPlotColumn = 6;
  grid.grid_headers[kPlotColumn].alignment = 4;
  const TScriptedAnswers answers(platform::mrNo);
  EXPECT_EQ(JulianDateStrFromTimelineData(timelines.OverallTimeLine, 2), u"2001");
  // A label that reads as a whole number takes the whole-number format.
  EXPECT_EQ(SaveAndRead({"0:1:6", "0:1:7", "0:1:8", "0:1:9", "0:2:6", "0:2:7", "0:2:8", "0:2:9"}),
            "0:1:6 '2000' 0 26\n0:1:7 '2000' 0 26\n0:1:8 '2001' 0 26\n0:1:9 '2001' 0 26\n"
            "0:2:6 'Hits' General 26\n0:2:7 'Words' General 26\n0:2:8 'Hits' General 26\n"
            "0:2:9 'Words' General 26\n");
}

}  // namespace
}  // namespace qm::views
