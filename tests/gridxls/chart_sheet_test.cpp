// Chart sheets: their nested blocks come back in file order, a zoom is
// appended to their records, series formulas follow the rows and sheets
// they name while literal series stay as they are, and the window and page
// options of every kind of sheet reach charts and sheets kept whole, on
// the sheet and through the spreadsheet file; a sheet kept whole writes its
// formulas' records back in the order read.
#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

#include "gridxls/biff_fields.h"
#include "gridxls/chart_sheet.h"
#include "gridxls/label_records.h"
#include "gridxls/record_factory.h"
#include "gridxls/sheet_options_print.h"
#include "gridxls/sheet_window_options.h"
#include "gridxls/workbook.h"
#include "excel_file_fixture.h"
#include "gx_record_stream.h"
#include "gx_test_support.h"
#include "gx_workbook_stream.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

// A BRAI naming Sheet1!$A$1:$A$3 through EXTERNSHEET entry 0, or one
// holding literal values when literal.
TBytes SeriesData(bool literal) {
  TBytes data = {0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  if (literal) return data;
  const TBytes area3d = {0x3B, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0};  // ptgArea3d, rows 0..2, column A absolute
  SetWord(data, 6, static_cast<int32_t>(area3d.size()));
  data.insert(data.end(), area3d.begin(), area3d.end());
  return data;
}

TBytes ChartRecords() {
  TBytes s;
  test::AppendRecord(s, 0x1001, TBytes(2, 0));       // UNITS
  test::AppendRecord(s, xlr::CHART_BEGIN, {});
  test::AppendRecord(s, 0x1003, TBytes(12, 1));      // SERIES
  test::AppendRecord(s, xlr::CHART_BEGIN, {});
  test::AppendRecord(s, xlr::BRAI, SeriesData(false));
  test::AppendRecord(s, xlr::BRAI, SeriesData(true));
  test::AppendRecord(s, xlr::CHART_END, {});
  test::AppendRecord(s, xlr::CHART_END, {});
  test::AppendRecord(s, 0x1002, TBytes(16, 7));      // CHART, after the blocks
  return s;
}

TBytes Bof() {
  TBytes data(16, 0);
  SetWord(data, 0, 0x0600);
  SetWord(data, 2, 0x0020);
  return data;
}

// Loads a sheet section (a chart, or a sheet kept whole) from its records
// between BOF and EOF.
void LoadChart(TGxSheet& chart, TSST& SST, const TBytes& body) {
  TBytes s;
  test::AppendRecord(s, xlr::BOF, Bof());
  s.insert(s.end(), body.begin(), body.end());
  test::AppendRecord(s, xlr::EOF_, {});
  test::TRecordStream stream(s);
  uint8_t bytes[4];
  stream.File().ReadMem(bytes, 4);
  TRecordHeader header{GetWord(bytes, 0), GetWord(bytes, 2)};
  std::unique_ptr<TBaseRecord> first = LoadRecord(stream.File(), header);
  chart.LoadFromStream(stream.File(), header, std::move(first), SST);
}

// Rows inserted in sheet 0, whose cells the chart (sheet 1) names through
// its reference 0.
TSheetInfo RowsOfTheDataSheet() {
  TSheetInfo info = test::SheetInfoFor(0, 1);
  info.GetSheet = [](uint16_t) { return 0; };
  return info;
}

class ChartSheetTest : public ::testing::Test {
 protected:
  TGxWorkbook fBook;
  TGxChart fChart;
};

TEST_F(ChartSheetTest, NestedBlocksComeBackInFileOrder) {
  LoadChart(fChart, fBook.Globals().SST(), ChartRecords());
  const TBytes saved = test::SavedBytes([&](TOle2File& f) { fChart.SaveToStream(f); });
  TBytes expected;
  test::AppendRecord(expected, xlr::BOF, Bof());
  const TBytes body = ChartRecords();
  expected.insert(expected.end(), body.begin(), body.end());
  test::AppendRecord(expected, xlr::EOF_, {});
  EXPECT_EQ(saved, expected);
  EXPECT_EQ(fChart.FixTotalSize(false), static_cast<int64_t>(saved.size()));
  EXPECT_EQ(fChart.ChartRecords().AICache().size(), 2u);
}

TEST_F(ChartSheetTest, ZoomIsAppendedToTheChartRecords) {
  LoadChart(fChart, fBook.Globals().SST(), ChartRecords());
  const int32_t before = fChart.ChartRecords().Count();
  fChart.AddZoomRecord();
  ASSERT_EQ(fChart.ChartRecords().Count(), before + 1);
  EXPECT_EQ(fChart.ChartRecords().Items(before)->Id(), 0x00A0);
  EXPECT_EQ(fChart.Zoom(), fChart.ChartRecords().Items(before));
}

TEST_F(ChartSheetTest, SeriesFollowInsertedRowsAndLiteralSeriesStay) {
  LoadChart(fChart, fBook.Globals().SST(), ChartRecords());
  const std::vector<TChartAIRecord*> series = fChart.ChartRecords().AICache();
  const TBytes literal = test::SavedBytes(*series[1]);
  fChart.ArrangeInsertRowsAndCols(0, 2, 300, 0, RowsOfTheDataSheet());
  EXPECT_EQ(GetWord(series[0]->Data(), 8 + 3), 2);  // first row
  EXPECT_EQ(GetWord(series[0]->Data(), 8 + 5), 4);  // last row
  EXPECT_EQ(GetWord(series[0]->Data(), 0), 0x0201);  // the rest as it was
  EXPECT_EQ(test::SavedBytes(*series[1]), literal);

  // A series deleted from the list is no longer moved.
  fChart.ChartRecords().Delete(4);
  EXPECT_EQ(fChart.ChartRecords().AICache().size(), 1u);
  fChart.ArrangeInsertRowsAndCols(0, 2, 300, 0, RowsOfTheDataSheet());
}

// The workbook reaches every sheet through the sheet's own operations.
TEST_F(ChartSheetTest, SeriesFollowChangesReachingTheChartAsASheet) {
  LoadChart(fChart, fBook.Globals().SST(), ChartRecords());
  TGxSheet& sheet = fChart;
  sheet.ArrangeInsertRowsAndCols(0, 2, 300, 0, RowsOfTheDataSheet());
  EXPECT_EQ(GetWord(fChart.ChartRecords().AICache()[0]->Data(), 8 + 3), 2);
}

TEST_F(ChartSheetTest, DamagedChartsAreRefusedWithTheirMessages) {
  TBytes nested;
  test::AppendRecord(nested, xlr::BOF, Bof());
  EXPECT_EQ(MessageOf([&] { LoadChart(fChart, fBook.Globals().SST(), nested); }), u"Error reading Excel records. File invalid");

  TBytes badSeries;
  TBytes data = SeriesData(false);
  data[8] = 0xFF;
  test::AppendRecord(badSeries, xlr::BRAI, data);
  LoadChart(fChart, fBook.Globals().SST(), badSeries);
  EXPECT_EQ(MessageOf([&] { fChart.ArrangeInsertRowsAndCols(0, 2, 300, 0, RowsOfTheDataSheet()); }),
            u"Error in Chart formula. Token Id: 0xFF");
}

// A chart sheet's own window and header records, as a chart sheet may
// hold them before its chart records.
TBytes ChartWindowRecords() {
  TBytes s;
  test::AppendRecord(s, xlr::HEADER, {5, 0, 0, '&', 'C', 'o', 'l', 'd'});
  test::AppendRecord(s, xlr::WINDOW2, test::Words({0x06A0, 0, 0, 0, 0}));
  return s;
}

TBytes Concat(TBytes a, const TBytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(ChartSheetTest, WindowAndPageOptionsChangeTheChartsOwnRecords) {
  LoadChart(fChart, fBook.Globals().SST(), Concat(ChartWindowRecords(), ChartRecords()));
  TSheetPageOptions page(fChart);
  TSheetWindowOptions window(fChart);
  EXPECT_EQ(page.PageHeader(), u"&Cold");
  EXPECT_EQ(window.SheetZoom(), 100);
  EXPECT_DOUBLE_EQ(static_cast<double>(page.Margins().Left), 0.7480314960629921);

  page.SetPageHeader(u"&CKey words");
  window.SetSheetZoom(150);
  page.SetMargins({1.0L, 2.0L, 3.0L, 4.0L, 0.5L, 0.5L});
  window.FreezePanes(2, 1);
  // A chart has no panes: the window says frozen, and no PANE is made.
  EXPECT_TRUE(fChart.Window2()->IsFrozen());
  EXPECT_EQ(fChart.Pane(), nullptr);

  // The zoom and, without a margin record to follow, the margins go to
  // the end of the chart's records.
  const int32_t count = fChart.ChartRecords().Count();
  std::vector<uint16_t> last;
  for (int32_t i = count - 5; i < count; ++i) last.push_back(fChart.ChartRecords().Items(i)->Id());
  EXPECT_EQ(last, (std::vector<uint16_t>{xlr::SCL, xlr::LEFTMARGIN, xlr::RIGHTMARGIN, xlr::TOPMARGIN,
                                         xlr::BOTTOMMARGIN}));

  const TBytes saved = test::SavedBytes([&](TOle2File& f) { fChart.SaveToStream(f); });
  EXPECT_EQ(fChart.FixTotalSize(false), static_cast<int64_t>(saved.size()));
  TGxChart back;
  LoadChart(back, fBook.Globals().SST(), TBytes(saved.begin() + 20, saved.end() - 4));
  EXPECT_EQ(TSheetPageOptions(back).PageHeader(), u"&CKey words");
  EXPECT_EQ(TSheetWindowOptions(back).SheetZoom(), 150);
  const TXlsMargins margins = TSheetPageOptions(back).Margins();
  EXPECT_EQ((std::array{margins.Left, margins.Top, margins.Right, margins.Bottom}),
            (std::array{1.0L, 2.0L, 3.0L, 4.0L}));
  EXPECT_EQ(margins.Header, 0.0L);  // no SETUP to hold it
}

TEST_F(ChartSheetTest, ASheetKeptWholeTakesItsOwnHeaderButNoZoom) {
  // A dialog sheet with an embedded chart: the chart's HEADER is not the
  // sheet's.
  TBytes records;
  test::AppendRecord(records, xlr::HEADER, {5, 0, 0, '&', 'C', 'o', 'l', 'd'});
  test::AppendRecord(records, xlr::BOF, Bof());
  test::AppendRecord(records, xlr::HEADER, {7, 0, 0, '&', 'C', 'i', 'n', 'n', 'e', 'r'});
  test::AppendRecord(records, xlr::EOF_, {});
  TGxUnsupportedSheet sheet;
  LoadChart(sheet, fBook.Globals().SST(), records);
  EXPECT_EQ(TSheetPageOptions(sheet).PageHeader(), u"&Cold");

  TSheetWindowOptions(sheet).SetSheetZoom(150);
  EXPECT_EQ(TSheetWindowOptions(sheet).SheetZoom(), 100);
  TSheetPageOptions(sheet).SetPageHeader(u"&Cnew");
  const TBytes saved = test::SavedBytes([&](TOle2File& f) { sheet.SaveToStream(f); });
  EXPECT_EQ(sheet.FixTotalSize(false), static_cast<int64_t>(saved.size()));
  std::unique_ptr<TGxSheet> copy = sheet.CopyTo();
  EXPECT_EQ(TSheetPageOptions(*copy).PageHeader(), u"&Cnew");
}

class ChartSheetFileTest : public test::TExcelFileTest {};

TEST_F(ChartSheetFileTest, OptionsOfAnySheetReachAChartSheetAndTheOthersGiveDefaults) {
  test::TWorkbookStreamOptions options;
  options.ExtraChartRecords = [](TBytes& s) {
    const TBytes records = ChartWindowRecords();
    s.insert(s.end(), records.begin(), records.end());
  };
  test::WriteFile(fDir.File("chart.xls"), test::CompoundFileBytes({{u"Workbook", test::WorkbookStream(options)}}));
  fFile.OpenFile(Path("chart.xls"));
  fFile.SetActiveSheet(2);

  EXPECT_EQ(fFile.GetPageHeader(), u"&Cold");
  fFile.SetPageHeader(u"&CChart");
  const TXlsMargins margins{1.0L, 2.0L, 3.0L, 4.0L, 0.0L, 0.0L};
  fFile.SetMargins(margins);
  fFile.FreezePanes(2, 1);
  int32_t row = 0, col = 0;
  fFile.GetFrozenPanes(row, col);
  EXPECT_EQ((std::array{row, col}), (std::array{1, 1}));  // no PANE on a chart
  // The zoom is read on any sheet but set only on a worksheet.
  fFile.SetSheetZoom(150);
  EXPECT_EQ(fFile.GetSheetZoom(), 100);
  // Options of a worksheet give their defaults on a chart sheet.
  EXPECT_TRUE(fFile.GetShowGridLines());
  EXPECT_EQ(fFile.GetPrintPaperSize(), 0);
  const TXlsCellRange filter = fFile.GetAutoFilterRange();
  EXPECT_EQ((std::array{filter.Left, filter.Top, filter.Right, filter.Bottom}), (std::array{-1, -1, -1, -1}));

  std::unique_ptr<TExcelFile> back = SavedAndReopened("saved.xls");
  back->SetActiveSheet(2);
  EXPECT_EQ(back->GetPageHeader(), u"&CChart");
  const TXlsMargins read = back->GetMargins();
  EXPECT_EQ((std::array{read.Left, read.Top, read.Right, read.Bottom}), (std::array{1.0L, 2.0L, 3.0L, 4.0L}));
}

TEST(ChartSheetWorkbookTest, AWorkbookWithAChartSheetSavesItUnchanged) {
  TGxWorkbook book;
  const TBytes stream = test::WorkbookStream();
  test::LoadWorkbook(book, stream);
  ASSERT_NE(dynamic_cast<TGxChart*>(&book.Sheets(1)), nullptr);
  const TBytes saved = test::SavedStream(book);
  EXPECT_EQ(TBytes(saved.begin() + static_cast<std::ptrdiff_t>(test::SectionStart(saved, 2)), saved.end()),
            TBytes(stream.begin() + static_cast<std::ptrdiff_t>(test::SectionStart(stream, 2)), stream.end()));
}

// ---- formulas of a sheet kept whole ------------------------------------------

using TRecordBytes = std::vector<std::pair<uint16_t, TBytes>>;

TBytes WithTokens(TBytes head, const TBytes& tokens) {
  SetWord(head, static_cast<int32_t>(head.size()) - 2, static_cast<int32_t>(tokens.size()));
  head.insert(head.end(), tokens.begin(), tokens.end());
  return head;
}

// A formula in column 0 with a text result, marked to be calculated on load
// as the engine marks every formula it reads.
TBytes TextFormula(uint16_t row, const TBytes& tokens) {
  return WithTokens(test::Words({row, 0, 15, 0, 0, 0, 0xFFFF, 0x0002, 0, 0, 0}), tokens);
}

TBytes StringResult(std::string_view text) {
  TBytes data = {static_cast<uint8_t>(text.size()), 0, 0};
  data.insert(data.end(), text.begin(), text.end());
  return data;
}

TBytes TextToken(std::string_view text) {
  TBytes token = {0x17, static_cast<uint8_t>(text.size()), 0};
  token.insert(token.end(), text.begin(), text.end());
  return token;
}

// A pointer to the array, table or shared formula whose host is row, column 0.
TBytes HostToken(uint8_t ptg, uint16_t row) { return {ptg, static_cast<uint8_t>(row), 0, 0, 0}; }

// The records of section Index, BOF and EOF included.
TRecordBytes SectionRecords(const TBytes& stream, int Index) {
  TRecordBytes records;
  const std::size_t start = test::SectionStart(stream, Index);
  for (const test::TRecordSpan& span : test::RecordSpans(stream)) {
    if (span.DataPos - RecordHeaderSize < start) continue;
    const auto data = stream.begin() + static_cast<std::ptrdiff_t>(span.DataPos);
    records.emplace_back(span.Id, TBytes(data, data + span.Size));
    if (span.Id == xlr::EOF_) break;
  }
  return records;
}

// The workbook's first sheet marked as a macro sheet, with Extra before its
// window: a sheet the engine keeps whole.
TBytes MacroSheetWorkbook(const TBytes& Extra) {
  test::TWorkbookStreamOptions options;
  options.ExtraSheetRecords = [&](TBytes& s) { s.insert(s.end(), Extra.begin(), Extra.end()); };
  TBytes stream = test::WorkbookStream(options);
  SetWord(stream, static_cast<int32_t>(test::SectionStart(stream, 1)) + 6, 0x0040);
  return stream;
}

// A text formula followed by an ARRAY or TABLE was saved with its text
// before them, and one followed by a SHRFMLA with the text moved before the
// shared formula; the first save was refused when loaded again.
TEST(KeptSheetFormulaTest, FormulasRecordsComeBackInTheOrderReadAndTheSaveLoads) {
  struct TCase {
    const char* what;
    TRecordBytes records;
  };
  const TCase cases[] = {
      {"array formula",
       {{xlr::FORMULA, TextFormula(5, HostToken(0x01, 5))},
        {xlr::ARRAY, WithTokens(test::Words({5, 6, 0, 0, 0, 0, 0}), TextToken("tx"))},
        {xlr::STRING, StringResult("array")}}},
      {"data table",
       {{xlr::FORMULA, TextFormula(5, HostToken(0x02, 5))},
        {xlr::TABLE, test::Words({5, 6, 0x0100, 0x0003, 0, 1, 0xFFFF, 0xFFFF})},
        {xlr::STRING, StringResult("table")}}},
      {"shared formula",
       {{xlr::FORMULA, TextFormula(5, HostToken(0x01, 5))},
        {xlr::SHRFMLA, WithTokens(test::Words({5, 6, 0, 0, 0}), TextToken("tx"))},
        {xlr::STRING, StringResult("host")},
        {xlr::FORMULA, TextFormula(6, HostToken(0x01, 5))},
        {xlr::STRING, StringResult("second")}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TBytes extra;
    for (const auto& [id, data] : c.records) test::AppendRecord(extra, id, data);
    const TBytes stream = MacroSheetWorkbook(extra);
    TGxWorkbook book;
    test::LoadWorkbook(book, stream);
    ASSERT_FALSE(book.IsWorksheet(0));

    const TBytes saved = test::SavedStream(book);
    // The shared-string cell is numbered anew with the string table.
    const auto renumbered = [](const auto& r) { return r.first == xlr::LABELSST; };
    TRecordBytes written = SectionRecords(saved, 1);
    std::erase_if(written, renumbered);
    TRecordBytes expected = SectionRecords(stream, 1);
    std::erase_if(expected, renumbered);
    // What the engine drops from every sheet and writes anew, if at all.
    std::erase_if(expected, [](const auto& r) { return r.first == 0x020B || r.first == 0x00D7; });
    // The workbook's own formula, read unmarked, comes back marked.
    for (auto& [id, data] : expected)
      if (id == xlr::FORMULA) SetWord(data, 14, GetWord(data, 14) | 0x0002);
    EXPECT_EQ(written, expected);
    // The sizes the bound sheets' offsets come from.
    EXPECT_EQ(book.Sheets(0).FixTotalSize(false),
              static_cast<int64_t>(test::SectionStart(saved, 2) - test::SectionStart(saved, 1)));

    try {
      TGxWorkbook again;
      test::LoadWorkbook(again, saved);
      EXPECT_EQ(test::SavedStream(again), saved);
    } catch (const Exception& e) {
      ADD_FAILURE() << "the saved sheet is refused: " << e.what();
    }
  }
}

}  // namespace
}  // namespace qm::gridxls
