// The workbook export of a list grid: the layout of the workbook (sheets,
// widths, title, statistics) and the save that writes it only when whole.
#include "views/grid_xls_export.h"

#include <algorithm>

#include "datamodel/standard_headings.h"
#include "platform/rt/format.h"
#include "platform/rt/messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "xlswriter/xls_cell.h"
#include "xlswriter/xls_columns.h"
#include "xlswriter/xls_sheet.h"
#include "xlswriter/xls_sheets.h"
#include "xlswriter/xls_workbook.h"

namespace qm::views {

namespace {

// Lays out a workbook for a grid and saves it once the walk over the cells is complete. The
// constructor settles the chosen columns and the row where headings end; Prepare then makes the
// sheets, title and statistics, the walk writes the cells, and Save fits the widths and writes the
// file. Lists too long or too wide for one sheet continue on further ones, with SheetForCell
// mapping positions and fDataSheets bounding the data sheets. SaveToXLS runs these steps in order
// and turns exceptions into a reported failure.
constexpr int32_t kBiff8Rows = 0xFFFE;
constexpr int32_t kSheetColumns = 256;
constexpr int32_t kMinimumColumnWidthPx = 100;
// Wider than a screen is no help to a reader.
constexpr uint16_t kMaximumColumnWidthPx = 1000;
constexpr int32_t kBasicStatistics = 5;

// Sheet names are at most 31 characters and hold none of []:*?/\.
std::u16string SheetName(std::u16string name) {
  for (char16_t& c : name)
    if (std::u16string_view(u"[]:*?/\\").find(c) != std::u16string_view::npos) c = u'_';
  return name.substr(0, 31);
}

bool IsPlotList(platform::list_type t) {
  return t == platform::list_type::KeyWordsPlot || t == platform::list_type::ConcordancePlot;
}

}  // namespace

// Maps the export's codes to Excel's built-in number formats: 1 is "0", 2 is "0.00", 9 is "0%" and
// 0 is General. Code 3 therefore needs a fraction, and WriteStatistics divides by 100 before using
// it.
uint16_t ExcelFormatIndex(int32_t code) {
  switch (code) {
    case 1:
      return 1;
    case 2:
      return 2;
    case 3:
      return 9;
    default:
      return 0;
  }
}

TGridWorkbook::TGridWorkbook(TQMGvStringGrid& grid, const TQMExportSettings& settings,
                             const TWorkbookExportDetails& details)
    : fGrid(grid),
      fHeadings(grid.GetGridHeaders(grid.CurrentListType(), grid.CurrentQMList)),
      fSettings(settings),
      fDetails(details) {
  for (const int32_t c : settings.columns)
    if (c >= 0 && c < grid.ColCount()) fChosenColumns.push_back(c);
  // Sorted first, because unique removes only neighbouring duplicates. With 10 columns, a choice
  // of 5, 2, 5, -1 becomes 2, 5. Later code relies on this order when it takes front and back as
  // the leftmost and rightmost column.
  std::sort(fChosenColumns.begin(), fChosenColumns.end());
  fChosenColumns.erase(std::unique(fChosenColumns.begin(), fChosenColumns.end()), fChosenColumns.end());
  const datamodel::TQMBaseDataClass* list = grid.CurrentQMList;
  fTotalsShown = list != nullptr && list->ColumnTotalsComputed() && grid.ColumnTotalsShowing;
  fStatisticsRows = fTotalsShown ? list->ColumnTotalRows : 0;
  // Raised to zero before the next line uses it, or a negative count would pull the heading row up
  // into the statistics.
  fDetails.plot_divisions = std::max(fDetails.plot_divisions, 0);
  // With totals and 8 divisions the headings stand on row 17: title on 0, statistics on 1 to 6,
  // divisions on 8 to 15, and row 16 free for period dates. Without totals they stand on row 2,
  // with row 1 free for the dates.
  fBottomOfDescriptives = fTotalsShown ? fDetails.plot_divisions + 9 : 2;
  fSheetHeight = kBiff8Rows - fBottomOfDescriptives;
}

void TGridWorkbook::Prepare() {
  fExcelFile = std::make_unique<xlswriter::TXLSFile>();
  const int32_t lines = static_cast<int32_t>(fGrid.HeaderStrings().size());
  // As many sheets as the last chosen row and column land on.
  int32_t lastRow = std::max(WorkbookRow(std::max(fSettings.last_row - lines, 0)), fBottomOfDescriptives);
  int32_t lastColumn = fChosenColumns.empty() ? 0 : fChosenColumns.back();
  // Has to be set before the calls below, which add, name and look up sheets by it. Without totals
  // a sheet takes 65532 rows, so list row 100000 falls on workbook row 100002 and gives two
  // sheets.
  fDataSheets = 1 + SheetForCell(lastRow, lastColumn);
  NameSheets();
  SetColumnWidths();
  WriteTitleRow();
  if (fTotalsShown) WriteStatistics();
}

void TGridWorkbook::Save(const std::string& fileName) {
  // Left until now because the widths are measured from the cells the walk has written.
  FitColumnWidths();
  fExcelFile->SaveAs(platform::Utf8ToUtf16(fileName));
  // Shortened texts do not fail the save: the file is already written, and the user is only warned
  // how many were cut.
  const int32_t cut = fExcelFile->TextsCutAtLastSave();
  if (cut == 0) return;
  platform::TMessageRequest request;
  request.text = platform::FormatResource(
      "_QMTextsCutInWorkbook", {int64_t{cut}, static_cast<int64_t>(xlswriter::kMaxWrittenTextLength)});
  request.kind = platform::TMessageKind::Warning;
  request.resource_id = "_QMTextsCutInWorkbook";
  platform::AskUser(request);
}

// Changes row and col to the position on the sheet and answers the sheet's index. With a height of
// 65532, row 65532 stays on sheet 0 and row 65533 becomes row 1 of sheet 1; column 300 becomes
// column 44 of sheet 1. Call it once for each position, since the original values are lost.
int32_t TGridWorkbook::SheetForCell(int32_t& row, int32_t& col) const {
  int32_t byRow = 0;
  int32_t byColumn = 0;
  if (row > fSheetHeight) {
    byRow = row / fSheetHeight;
    row %= fSheetHeight;
  }
  if (col >= kSheetColumns) {
    byColumn = col / kSheetColumns;
    col %= kSheetColumns;
  }
  return std::max(byRow, byColumn);
}

xlswriter::TSheet& TGridWorkbook::Sheet(int32_t index) {
  // The limit is the number of data sheets, not of sheets in the file, so data cells stay off the
  // plot sheet that follows them.
  return fExcelFile->Workbook().Sheets().GetItem(std::min(index, fDataSheets - 1));
}

xlswriter::TSheet& TGridWorkbook::LastSheet() {
  xlswriter::TSheets& sheets = fExcelFile->Workbook().Sheets();
  return sheets.GetItem(sheets.Count() - 1);
}

bool TGridWorkbook::CellFits(int32_t row, int32_t col) const {
  // kBiff8Rows + 1 is 65535, the last row of a 65536-row sheet when counting from 0.
  return row >= 0 && row <= kBiff8Rows + 1 && col >= 0 && col < kSheetColumns;
}

// List row 0 is the heading, the next fStatisticsRows rows are totals and answer -1, and the data
// closes up under the heading. With the heading on row 17 and 13 total rows, list row 14 goes to
// row 18.
int32_t TGridWorkbook::WorkbookRow(int32_t listRow) const {
  if (listRow == 0) return fBottomOfDescriptives;
  if (listRow <= fStatisticsRows) return -1;
  return fBottomOfDescriptives + listRow - fStatisticsRows;
}

const datamodel::grid_head_type32& TGridWorkbook::HeadingAt(int32_t position) const {
  // Static, so that the reference returned for a position without a heading stays valid after the
  // call.
  static const datamodel::grid_head_type32 none;
  const int32_t column = fGrid.ColumnAtPosition(position);
  if (column < 0 || column >= static_cast<int32_t>(fHeadings.size())) return none;
  return fHeadings[static_cast<std::size_t>(column)];
}

void TGridWorkbook::NameSheets() {
  const platform::list_type type = fGrid.CurrentListType();
  const std::u16string typeName = platform::list_type_as_string(type);
  xlswriter::TSheets& sheets = fExcelFile->Workbook().Sheets();
  sheets.GetItem(0).SetName(SheetName(platform::FormatResource("_QMQuillmarkList", {typeName})));
  for (int32_t i = 1; i < fDataSheets; ++i)
    sheets.Add(SheetName(platform::FormatResource("_QMXcontinued", {typeName + u" " + platform::IntToDecStr(i)})));
  fHasPlotSheet = IsPlotList(type);
  if (!fHasPlotSheet) return;
  // Added after the data sheets, because LastSheet is how the plot headings find it.
  xlswriter::TSheet& plots = sheets.Add(SheetName(platform::ResourceText("_QMPlotDivisions")));
  if (!fChosenColumns.empty() && fChosenColumns.front() < kSheetColumns)
    plots.Columns().GetItem(static_cast<uint16_t>(fChosenColumns.front()))
        ->SetWidthPx(std::max<int32_t>(kMinimumColumnWidthPx, HeadingAt(fChosenColumns.front()).width));
}

void TGridWorkbook::SetColumnWidths() {
  for (int32_t s = 0; s < fDataSheets; ++s)
    for (const int32_t position : fChosenColumns) {
      // Row 0 is a dummy: only the column has to be brought within the sheet's 256.
      int32_t row = 0;
      int32_t col = position;
      SheetForCell(row, col);
      Sheet(s).Columns().GetItem(static_cast<uint16_t>(col))->SetWidthPx(
          std::max<int32_t>(kMinimumColumnWidthPx, HeadingAt(position).width));
    }
}

// A column as wide as its widest cell below the title, and never narrower
// than the grid's column.
void TGridWorkbook::FitColumnWidths() {
  for (int32_t s = 0; s < fDataSheets; ++s) {
    xlswriter::TColumns& columns = Sheet(s).Columns();
    for (const int32_t position : fChosenColumns) {
      int32_t row = 0;
      int32_t col = position;
      SheetForCell(row, col);
      const int32_t least = std::max<int32_t>(kMinimumColumnWidthPx, HeadingAt(position).width);
      const auto at = static_cast<uint16_t>(col);
      columns.AutoFit(at, at, 1, kBiff8Rows + 1, kMaximumColumnWidthPx);
      // Applied after the fit, so the grid's own width wins even over the maximum: a heading 1200
      // pixels wide stays 1200.
      if (columns.GetItem(at)->WidthPx() < least) columns.GetItem(at)->SetWidthPx(least);
    }
  }
}

void TGridWorkbook::WriteTitleRow() {
  if (fChosenColumns.empty()) return;
  for (const int32_t position : fChosenColumns)
    if (HeadingAt(position).visible && position < kSheetColumns) SetDescriptiveCell(Sheet(0), 0, position, nullptr);
  // Whole-number division: first column 2 and last column 9 put the title in column 5, even if
  // that column was not chosen. A middle beyond the first sheet means no title text.
  const int32_t middle = (fChosenColumns.front() + fChosenColumns.back()) / 2;
  if (middle >= kSheetColumns) return;
  SetDescriptiveCell(Sheet(0), 0, middle, &fDetails.title);
  Sheet(0).Cells().GetItem(0, static_cast<uint16_t>(middle))->SetHAlign(xlswriter::TCellHAlignment::xlHAlignCenter);
}

void TGridWorkbook::WriteStatistics() {
  xlswriter::TSheet& sheet = Sheet(0);
  const std::u16string title = platform::ResourceText("_QMBasicStatistics");
  SetDescriptiveCell(sheet, 1, 0, &title);
  SetDescriptiveCell(sheet, kBasicStatistics + 2, 0, nullptr);
  // The column totals hold five statistics and at most twelve divisions;
  // more divisions than that leave their rows empty.
  const int32_t values = std::min(fDetails.plot_divisions + kBasicStatistics, datamodel::kColumnTotalValues);
  for (std::size_t index = 0; index < fChosenColumns.size(); ++index) {
    const int32_t position = fChosenColumns[index];
    const datamodel::grid_head_type32& heading = HeadingAt(position);
    if (!heading.visible || position >= kSheetColumns) continue;
    const bool labels = position == 0 || position < fChosenColumns.front();
    for (int32_t k = 0; k < values; ++k) {
      // Skips row 7, which holds only the filled cell set above: k = 4 goes to row 6 and k = 5 to
      // row 8.
      const int32_t row = k < kBasicStatistics ? k + 2 : k + 3;
      if (labels) {
        const std::u16string label(datamodel::TBaseDescriptivesStrings[static_cast<std::size_t>(k)]);
        SetDescriptiveCell(sheet, row, static_cast<int32_t>(index), &label);
      } else if (heading.is_numeric) {
        const double value = heading.column_totals[static_cast<std::size_t>(k)];
        // Division totals are percentages, so 25 is stored as 0.25 under a percent format. Of the
        // five statistics, the first three show whole numbers and the other two show decimals.
        if (k >= kBasicStatistics)
          SetNumber(sheet, row, position, value / 100, 3);
        else
          SetNumber(sheet, row, position, value, k < 3 ? 1 : 2);
      }
    }
  }
}

TExportOutcome SaveToXLS(TQMGvStringGrid& grid, const TQMExportSettings& settings, const std::string& fileName,
                         const TWorkbookExportDetails& details) {
  TExportOutcome outcome = TExportOutcome::Failed;
  std::u16string why;
  {
    TFileExportMode mode(grid, &grid.DoingExcel);
    try {
      TGridWorkbook workbook(grid, settings, details);
      // Must come before the walk, whose cells need the sheets made here.
      workbook.Prepare();
      TGridExportWalk walk(grid, settings);
      outcome = walk.WalkInto(workbook);
      if (outcome == TExportOutcome::Saved) workbook.Save(fileName);
    } catch (const std::exception& e) {
      // Set again because Save can throw after the walk has already answered Saved.
      outcome = TExportOutcome::Failed;
      why = platform::Utf8ToUtf16(e.what());
    }
  }
  ReportExportOutcome(outcome, fileName, why);
  return outcome;
}

}  // namespace qm::views
