// The workbook export's cells: descriptive and heading cells, numbers with
// the decimals the grid shows, pairs of numbers, time-line pairs and their
// period headings, plot-division headings, and text aligned as on screen
// on the fill of its colour category.
#include <algorithm>
#include <string>

#include "concordance/derived_lists.h"

#include "platform/rt/format.h"
#include "platform/rt/resources.h"
#include "views/grid_xls_export.h"
#include "views/timeline_cell.h"
#include "xlswriter/xls_cells.h"
#include "xlswriter/xls_format_str.h"
#include "xlswriter/xls_sheet.h"
#include "xlswriter/xls_workbook.h"

namespace qm::views {

namespace {

// Writes the cells of a workbook export as TGridExportWalk hands them over one by one. WriteCell
// finds the workbook row and chooses a writer by the kind of data; row 0 of the list becomes
// headings, with extra ones for plots and time lines. The writers pass row and column through
// SheetForCell, which changes both in place to the position on the sheet, and cells that do not
// fit a sheet are skipped. Prepare has to run first, since the sheets must exist before a cell is
// written.
constexpr xlswriter::TXLColorIndex kDescriptiveFill = 19;
constexpr xlswriter::TXLColorIndex kHeadingBorder = 1;
constexpr uint8_t kPlotHeadingAlignment = 4;

// One sign may come first, but at least one digit must follow: "-12" and "+7" pass, while "", "-"
// and "1.5" do not.
bool ReadsAsInteger(const std::u16string& text) {
  if (text.empty()) return false;
  std::size_t start = text[0] == u'-' || text[0] == u'+' ? 1 : 0;
  if (start == text.size()) return false;
  for (std::size_t i = start; i < text.size(); ++i)
    if (text[i] < u'0' || text[i] > u'9') return false;
  return true;
}

xlswriter::TCellHAlignment AlignmentOf(uint8_t alignment) {
  switch (alignment) {
    case 0:
      return xlswriter::TCellHAlignment::xlHAlignCenter;
    case 1:
      return xlswriter::TCellHAlignment::xlHAlignLeft;
    case 2:
    case 3:
    case 7:
      return xlswriter::TCellHAlignment::xlHAlignRight;
    default:
      return xlswriter::TCellHAlignment::xlHAlignGeneral;
  }
}

auto CellOf(xlswriter::TSheet& sheet, int32_t row, int32_t col) { return sheet.Cells().GetItem(row, col); }

// Takes the export's own small code, not a format index: ExcelFormatIndex translates it first.
void SetNumberFormat(xlswriter::TSheet& sheet, int32_t row, int32_t col, int32_t code) {
  CellOf(sheet, row, col)->SetFormatStringIndex(xlswriter::BuiltInFormatPosition(ExcelFormatIndex(code)));
}

// "0", "0.00", "0.000000", "0.0%": a number with the decimals the grid shows.
std::u16string NumberFormatWithDecimals(int32_t decimals, bool percent) {
  std::u16string format = u"0";
  // The cap of 30 bounds the length of the format string; zero or negative decimals leave plain
  // "0".
  if (decimals > 0) format += u"." + std::u16string(static_cast<std::size_t>(std::min(decimals, 30)), u'0');
  return percent ? format + u"%" : format;
}

}  // namespace

// Header lines get no row in the workbook, which is why Prepare takes their number off the last
// row when it counts sheets.
void TGridWorkbook::WriteHeaderLines(const std::vector<std::u16string>& /*lines*/) {}

void TGridWorkbook::WriteCell(int32_t position, int32_t listRow, const TGridCellRec& rec) {
  const int32_t row = WorkbookRow(listRow);
  // WorkbookRow answers -1 for the list's own total rows; WriteStatistics has already put the
  // totals near the top of the first sheet.
  if (row < 0) return;
  if (listRow == 0) {
    WriteDescriptiveRows(rec, position, row);
    return;
  }
  switch (rec.data_kind) {
    case datamodel::TDataKind::WholeNumber:
    case datamodel::TDataKind::Decimal:
      // A number cell without text stays blank instead of being written as 0.
      if (!rec.text.empty()) WriteNumberCell(rec, position, row);
      break;
    case datamodel::TDataKind::PlotData:
      break;
    case datamodel::TDataKind::TimeLine:
      WriteTimelineCells(position, row, rec);
      break;
    default:
      WriteTextCell(rec, position, row);
      break;
  }
}

void TGridWorkbook::EndRow(int32_t /*listRow*/) {}

// A null text gives the cell its fill and bold font but leaves its value alone, as the title row
// and the blank plot heading need.
void TGridWorkbook::SetDescriptiveCell(xlswriter::TSheet& sheet, int32_t row, int32_t col,
                                       const std::u16string* text) {
  if (!CellFits(row, col)) return;
  auto cell = CellOf(sheet, row, col);
  // A solid fill shows the library's background colour.
  cell->SetFillPattern(xlswriter::TXLPattern::xlPatternSolid);
  cell->SetFillPatternBGColorIndex(kDescriptiveFill);
  cell->SetFontBold(true);
  if (text != nullptr) cell->SetValue(*text);
}

void TGridWorkbook::HeadingCell(int32_t row, int32_t col, bool lastSheet, const std::u16string* text) {
  // Row and column are this method's own copies, so the change SheetForCell makes to them does not
  // reach the caller. It is called for a heading on the last sheet too, where only the changed
  // position is used.
  const int32_t sheetIndex = SheetForCell(row, col);
  xlswriter::TSheet& sheet = lastSheet ? LastSheet() : Sheet(sheetIndex);
  if (!CellFits(row, col)) return;
  SetDescriptiveCell(sheet, row, col, text);
  SetNumberFormat(sheet, row, col, text != nullptr && ReadsAsInteger(*text) ? 1 : 0);
  auto cell = CellOf(sheet, row, col);
  cell->SetHAlign(xlswriter::TCellHAlignment::xlHAlignCenter);
  cell->SetBorderColorIndex(xlswriter::TCellBorderIndex::xlBorderBottom, kHeadingBorder);
  // Only the lowest heading row gets the medium line that parts the headings from the data; the
  // period dates one row higher get the border colour alone.
  if (row == fBottomOfDescriptives)
    cell->SetBorderStyle(xlswriter::TCellBorderIndex::xlBorderBottom, xlswriter::TXLBorderStyle::bsMedium);
}

void TGridWorkbook::SetNumber(xlswriter::TSheet& sheet, int32_t row, int32_t col, double value, int32_t code) {
  if (!CellFits(row, col)) return;
  CellOf(sheet, row, col)->SetValue(value);
  SetNumberFormat(sheet, row, col, code);
}

void TGridWorkbook::SetNumberWithDecimals(xlswriter::TSheet& sheet, int32_t row, int32_t col, double value,
                                          int32_t decimals, bool percent) {
  if (!CellFits(row, col)) return;
  auto cell = CellOf(sheet, row, col);
  cell->SetValue(value);
  const int32_t position = fExcelFile->Workbook().FormatStrings().AddOrFindFormat(
      NumberFormatWithDecimals(decimals, percent));
  cell->SetFormatStringIndex(position);
}

// Column comes before row here, the reverse of SetNumber and CellFits. The percent case is tested
// first, so a percentage is not written as a pair. It is divided by 100 because a percent format
// multiplies what it shows: 45 is stored as 0.45 and reads as 45%. The second number of a pair
// goes into the next column.
void TGridWorkbook::WriteNumberCell(const TGridCellRec& rec, int32_t col, int32_t row) {
  const int32_t sheet = SheetForCell(row, col);
  const int32_t decimals = rec.data_kind == datamodel::TDataKind::WholeNumber ? 0 : rec.decimals;
  if (rec.as_percent) {
    SetNumberWithDecimals(Sheet(sheet), row, col, rec.value / 100, decimals, true);
  } else if (rec.value_pair) {
    SetNumberWithDecimals(Sheet(sheet), row, col, rec.pair_first, decimals, false);
    SetNumberWithDecimals(Sheet(sheet), row, col + 1, rec.pair_second, decimals, false);
  } else {
    SetNumberWithDecimals(Sheet(sheet), row, col, rec.value, decimals, false);
  }
  FillWithCategoryColour(rec, Sheet(sheet), row, col);
}

void TGridWorkbook::FillWithCategoryColour(const TGridCellRec& rec, xlswriter::TSheet& sheet, int32_t row,
                                           int32_t col) {
  // Cells without a category colour keep the sheet's plain background rather than a fill in the
  // grid's own back colour.
  if (!rec.category_colour_set || !CellFits(row, col)) return;
  auto cell = CellOf(sheet, row, col);
  cell->SetFillPattern(xlswriter::TXLPattern::xlPatternSolid);
  cell->SetFillPatternBGColorRGB(rec.back_colour);
}

void TGridWorkbook::WriteTimelineCells(int32_t col, int32_t row, const TGridCellRec& rec) {
  // Time lines keep to the last sheet, on the row a split gives them.
  int32_t column = col;
  // Called for the row alone: the sheet index is dropped, and the column is a copy so that col
  // keeps its full value for the pairs below.
  SheetForCell(row, column);
  for (std::size_t p = 0; p < rec.timeline.per_period.size(); ++p) {
    // Two columns for each period, the same ones WriteTimelineHeadings labels: with col 5, the
    // third period (p = 2) fills columns 9 and 10. Pairs beyond the sheet's last column are left
    // out by SetNumber.
    const int32_t first = col + 2 * static_cast<int32_t>(p);
    SetNumber(LastSheet(), row, first, rec.timeline.per_period[p].first, 1);
    SetNumber(LastSheet(), row, first + 1, rec.timeline.per_period[p].second, 1);
  }
}

void TGridWorkbook::WriteDescriptiveRows(const TGridCellRec& rec, int32_t col, int32_t row) {
  HeadingCell(row, col, false, &rec.caption);
  // The alignment code of the column's heading, not the cell's data kind, decides whether plot or
  // time-line headings follow.
  if (HeadingAt(col).alignment != kPlotHeadingAlignment) return;
  if (fGrid.CurrentListType() == platform::list_type::TimeLine) {
    WriteTimelineHeadings(col, row);
    return;
  }
  // Only a plot list has the sheet these headings belong on.
  if (!fHasPlotSheet) return;
  const int32_t divisions = fDetails.plot_divisions;
  // With 8 divisions, i runs from 0 to 10: the label, "1/8" to "8/8" in columns 1 to 8, a filled
  // cell without text in column 9, and the first plot position in column 10.
  for (int32_t i = 0; i <= divisions + 2; ++i) {
    std::u16string text;
    if (i == 0)
      text = platform::ResourceText("_QMDivisions");
    else if (i <= divisions)
      text = platform::IntToDecStr(i) + u"/" + platform::IntToDecStr(divisions);
    else if (i == divisions + 2)
      text = platform::ResourceText("_QMFirstPlotPosition");
    HeadingCell(row, i, true, i == divisions + 1 ? nullptr : &text);
  }
}

// Over each period's pair of columns: the date the period starts on, and
// under it "Hits" and "Words", on the sheet the time lines are written to.
void TGridWorkbook::WriteTimelineHeadings(int32_t col, int32_t row) {
  const auto* timelines = dynamic_cast<const concordance::TTimelineList*>(fGrid.CurrentQMList);
  // The dates go on the row above, so there must be one. A list of another type yields null from
  // the cast and gets no period headings.
  if (timelines == nullptr || row < 1) return;
  const concordance::TTimeLineDataRec& overall = timelines->OverallTimeLine;
  const std::u16string hits = platform::ResourceText("_QMHits");
  const std::u16string words = platform::ResourceText("_QMWords");
  for (int32_t i = 1; i <= static_cast<int32_t>(overall.per_period.size()); ++i) {
    const std::u16string label = JulianDateStrFromTimelineData(overall, i);
    for (int32_t j = 1; j <= 2; ++j) {
      // Periods count from 1 here, hence i - 1: with col 5, period 3 takes columns 9 and 10. Both
      // carry the date, with "Hits" under the first and "Words" under the second.
      const int32_t column = col + 2 * (i - 1) + j - 1;
      HeadingCell(row - 1, column, true, &label);
      HeadingCell(row, column, true, j == 1 ? &hits : &words);
    }
  }
}

void TGridWorkbook::WriteTextCell(const TGridCellRec& rec, int32_t col, int32_t row) {
  const int32_t sheet = SheetForCell(row, col);
  if (!CellFits(row, col)) return;
  auto cell = CellOf(Sheet(sheet), row, col);
  cell->SetHAlign(AlignmentOf(rec.alignment));
  std::u16string text = rec.prefix + rec.text + rec.suffix;
  // Longer than a cell takes at all: cut as the save cuts what is longer
  // than a cell shows (and counts it, so that the user is told), rather
  // than the whole workbook refused.
  if (text.size() > xlswriter::kMaxCellTextLength) text.resize(xlswriter::kMaxCellTextLength);
  cell->SetValue(text);
  // Row and column were already changed by SheetForCell above, so the fill lands on the cell just
  // written.
  FillWithCategoryColour(rec, Sheet(sheet), row, col);
}

}  // namespace qm::views
