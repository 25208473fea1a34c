// Chart sheets: their nested blocks come back in file order, a zoom is
// appended to their records, and series formulas follow the rows and
// sheets they name while literal series stay as they are.
#include <gtest/gtest.h>

#include "gridxls/biff_fields.h"
#include "gridxls/chart_sheet.h"
#include "gridxls/record_factory.h"
#include "gridxls/workbook.h"
#include "gx_record_stream.h"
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

void LoadChart(TGxChart& chart, TSST& SST, const TBytes& body) {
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
  TGxChart fChart{fBook.Globals()};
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

TEST(ChartSheetWorkbookTest, AWorkbookWithAChartSheetSavesItUnchanged) {
  TGxWorkbook book;
  const TBytes stream = test::WorkbookStream();
  test::LoadWorkbook(book, stream);
  ASSERT_NE(dynamic_cast<TGxChart*>(&book.Sheets(1)), nullptr);
  const TBytes saved = test::SavedStream(book);
  EXPECT_EQ(TBytes(saved.begin() + static_cast<std::ptrdiff_t>(test::SectionStart(saved, 2)), saved.end()),
            TBytes(stream.begin() + static_cast<std::ptrdiff_t>(test::SectionStart(stream, 2)), stream.end()));
}

}  // namespace
}  // namespace qm::gridxls
