// A chart embedded in a worksheet's drawing: read as a chart section right
// after its OBJ record, written back there, and its series following the
// rows and columns inserted or deleted in the sheet it names, a copy of
// its sheet and defined names deleted before the one it names.
#include <gtest/gtest.h>

#include <functional>

#include "gridxls/biff_fields.h"
#include "gridxls/chart_sheet.h"
#include "gridxls/client_data_records.h"
#include "gridxls/obj_client.h"
#include "gridxls/xls_file.h"
#include "gx_record_stream.h"
#include "gx_test_support.h"
#include "gx_workbook_stream.h"

namespace qm::gridxls {
namespace {

using test::AppendRecord;
using test::TBytes;
using test::Words;

// The OBJ of a chart: the common object data (object type 5, id 1), then
// the end.
TBytes ChartObj() {
  TBytes data = Words({0x15, 0x12, 5, 1, 0x6011, 0, 0, 0, 0, 0, 0, 0, 0});
  const TBytes end = Words({0, 0});
  data.insert(data.end(), end.begin(), end.end());
  return data;
}

// Sheet1!$A$1:$A$3 through EXTERNSHEET entry 0 (ptgArea3d, rows 0..2,
// column A).
const TBytes kDataArea = {0x3B, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0};

// A chart substream with one series whose formula is Tokens.
TBytes ChartSubstream(const TBytes& Tokens) {
  TBytes s;
  AppendRecord(s, xlr::BOF, Words({0x0600, 0x0020, 0, 0, 0, 0, 0, 0}));
  AppendRecord(s, 0x1001, Words({0}));  // UNITS
  AppendRecord(s, xlr::CHART_BEGIN, {});
  TBytes series = {0x01, 0x02, 0x00, 0x00, 0x00, 0x00, static_cast<uint8_t>(Tokens.size()), 0x00};
  series.insert(series.end(), Tokens.begin(), Tokens.end());
  AppendRecord(s, xlr::BRAI, series);
  AppendRecord(s, xlr::CHART_END, {});
  AppendRecord(s, xlr::EOF_, {});
  return s;
}

// The Workbook stream of a workbook whose first sheet's drawing holds one
// object made as a drop-down button and turned into a chart: its OBJ
// replaced by a chart's OBJ followed by the chart substream. Prepare may
// change the new workbook first.
TBytes WorkbookWithEmbeddedChart(const TBytes& Series = kDataArea, int32_t Sheets = 1,
                                 const std::function<void(TGxXLSFile&)>& Prepare = {}) {
  TGxXLSFile file(nullptr, true);
  file.Connect();
  file.NewFile(Sheets);
  TWorkbookGlobals& globals = file.GetTWorkbook().Globals();
  globals.References().AddSupBook(std::make_unique<TBaseRecord>(xlr::SUPBOOK, Words({1, 0x0401})));
  globals.References().AddExternRef(TBaseRecord(xlr::EXTERNSHEET, Words({1, 0, 0, 0})));
  if (Prepare) Prepare(file);
  file.GetTWorkbook().GetWorkSheet(0).Drawing().AddAutoFilter(5, 3, nullptr);
  const TBytes saved = test::SavedStream(file.GetTWorkbook());
  TBytes patched;
  for (const test::TRecordSpan& span : test::RecordSpans(saved)) {
    if (span.Id == xlr::OBJ) {
      AppendRecord(patched, xlr::OBJ, ChartObj());
      const TBytes chart = ChartSubstream(Series);
      patched.insert(patched.end(), chart.begin(), chart.end());
      continue;
    }
    const auto data = saved.begin() + static_cast<std::ptrdiff_t>(span.DataPos);
    AppendRecord(patched, span.Id, TBytes(data, data + span.Size));
  }
  return patched;
}

// The embedded chart of the sheet's first object.
TGxChart& ChartOf(TGxWorkbook& book, int32_t sheet) {
  TDrawing& drawing = book.GetWorkSheet(sheet).Drawing();
  EXPECT_EQ(drawing.ObjectCount(), 1);
  auto* obj = dynamic_cast<TMsObj*>(drawing.RecordCache()->Obj.Item(0)->ClientData());
  EXPECT_NE(obj, nullptr);
  EXPECT_NE(obj->Chart(), nullptr);
  return *obj->Chart();
}

struct TSeriesArea {
  int32_t Sheet, FirstRow, LastRow;
  bool operator==(const TSeriesArea&) const = default;
};

void PrintTo(const TSeriesArea& a, std::ostream* os) {
  *os << "sheet " << a.Sheet << " rows " << a.FirstRow << ".." << a.LastRow;
}

// Where the chart's one series points.
TSeriesArea SeriesOf(TGxWorkbook& book, int32_t sheet) {
  const std::vector<TChartAIRecord*> series = ChartOf(book, sheet).ChartRecords().AICache();
  EXPECT_EQ(series.size(), 1u);
  const auto data = series[0]->Data();
  return {book.Globals().References().GetSheet(static_cast<uint16_t>(GetWord(data, 9))), GetWord(data, 11),
          GetWord(data, 13)};
}

TEST(EmbeddedChartTest, ItsSubstreamIsReadAsAChartAndWrittenBackAfterItsObj) {
  TGxWorkbook book;
  test::LoadWorkbook(book, WorkbookWithEmbeddedChart());
  EXPECT_EQ(SeriesOf(book, 0), (TSeriesArea{0, 0, 2}));

  const std::vector<uint16_t> ids = test::RecordIds(test::SavedStream(book));
  const auto obj = std::find(ids.begin(), ids.end(), xlr::OBJ);
  ASSERT_NE(obj, ids.end());
  EXPECT_EQ((std::vector<uint16_t>(obj, obj + 7)),
            (std::vector<uint16_t>{xlr::OBJ, xlr::BOF, 0x1001, xlr::CHART_BEGIN, xlr::BRAI, xlr::CHART_END,
                                   xlr::EOF_}));
  EXPECT_EQ(book.TotalSize(), static_cast<int64_t>(test::SavedStream(book).size()));
}

TEST(EmbeddedChartTest, SeriesFollowRowsAndSheetCopies) {
  const struct {
    const char* what;
    std::function<void(TGxWorkbook&)> change;
    int32_t sheet;  // whose chart is looked at
    TSeriesArea expected;
  } cases[] = {
      {"two rows inserted above the data",
       [](TGxWorkbook& b) { b.InsertAndCopyRowsAndCols(0, 10, 11, 0, 1, 0, 0, 0, 0); }, 0, {0, 2, 4}},
      {"the data's first row deleted", [](TGxWorkbook& b) { b.DeleteRowsAndCols(0, 0, 1, 0, 0); }, 0, {0, 0, 1}},
      {"rows inserted below the data", [](TGxWorkbook& b) { b.InsertAndCopyRowsAndCols(0, 10, 11, 8, 1, 0, 0, 0, 0); },
       0, {0, 0, 2}},
      {"the sheet copied: the copy's chart names the copy", [](TGxWorkbook& b) { b.InsertSheets(0, 1, 1); }, 1,
       {1, 0, 2}},
      {"the sheet copied: the source's chart stays", [](TGxWorkbook& b) { b.InsertSheets(0, 1, 1); }, 0, {0, 0, 2}},
  };
  for (const auto& c : cases) {
    TGxWorkbook book;
    test::LoadWorkbook(book, WorkbookWithEmbeddedChart());
    c.change(book);
    EXPECT_EQ(SeriesOf(book, c.sheet), c.expected) << c.what;
    // What moved is what the file keeps.
    TGxWorkbook back;
    test::LoadWorkbook(back, test::SavedStream(book));
    EXPECT_EQ(SeriesOf(back, c.sheet), c.expected) << c.what;
  }
}

TEST(EmbeddedChartTest, ASeriesNamingADefinedNameFollowsNamesDeletedWithTheirSheet) {
  // Name 1 belongs to the second sheet; the series names name 2.
  const TBytes secondName = {0x23, 2, 0, 0, 0};  // ptgName
  TGxWorkbook book;
  test::LoadWorkbook(book, WorkbookWithEmbeddedChart(secondName, 2, [](TGxXLSFile& file) {
                       TWorkbookGlobals& globals = file.GetTWorkbook().Globals();
                       TCellList& context = file.GetTWorkbook().GetWorkSheet(0).Cells().CellList();
                       globals.SetSheetName(0, u"Chart");
                       globals.SetSheetName(1, u"Other");
                       test::DefineName(globals, u"Local", u"=Other!$A$1", 1, context);
                       test::DefineName(globals, u"Data", u"=Chart!$A$1:$A$3", -1, context);
                     }));
  book.DeleteSheets(1, 1);
  ASSERT_EQ(book.Globals().Names().Count(), 1);
  const std::vector<TChartAIRecord*> series = ChartOf(book, 0).ChartRecords().AICache();
  ASSERT_EQ(series.size(), 1u);
  EXPECT_EQ(GetWord(series[0]->Data(), 9), 1);
}

TEST(EmbeddedChartTest, AnOutsideReaderOpensTheSavedWorkbook) {
  TGxWorkbook book;
  test::LoadWorkbook(book, WorkbookWithEmbeddedChart());
  book.InsertSheets(0, 1, 1);
  const test::TTempDir dir;
  const test::TPythonRun run = test::FirstSheetAsXlrdReadsIt(book, dir, "chart.xls", "s.book.nsheets, s.name");
  if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd";
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "2 Sheet1\n");
}

}  // namespace
}  // namespace qm::gridxls
