// The workbook export's cells: descriptive and heading cells, numbers with
// their formats, time-line pairs, plot-division headings and text aligned
// as on screen.
#include <string>

#include "platform/rt/format.h"
#include "platform/rt/resources.h"
#include "views/grid_xls_export.h"
#include "xlswriter/xls_cells.h"
#include "xlswriter/xls_format_str.h"
#include "xlswriter/xls_sheet.h"

namespace qm::views {

namespace {

constexpr xlswriter::TXLColorIndex kDescriptiveFill = 19;
constexpr xlswriter::TXLColorIndex kHeadingBorder = 1;
constexpr uint8_t kPlotHeadingAlignment = 4;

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

auto CellOf(xlswriter::TSheet& sheet, int32_t row, int32_t col) {
  return sheet.Cells().GetItem(static_cast<uint16_t>(row), static_cast<uint16_t>(col));
}

void SetNumberFormat(xlswriter::TSheet& sheet, int32_t row, int32_t col, int32_t code) {
  CellOf(sheet, row, col)->SetFormatStringIndex(xlswriter::BuiltInFormatPosition(ExcelFormatIndex(code)));
}

}  // namespace

void TGridWorkbook::WriteHeaderLines(const std::vector<std::u16string>& /*lines*/) {}

void TGridWorkbook::WriteCell(int32_t position, int32_t listRow, const TGridCellRec& rec) {
  const int32_t row = WorkbookRow(listRow);
  if (row < 0) return;
  if (listRow == 0) {
    WriteDescriptiveRows(rec, position, row);
    return;
  }
  switch (rec.data_kind) {
    case datamodel::TDataKind::WholeNumber:
    case datamodel::TDataKind::Decimal:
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

void TGridWorkbook::SetDescriptiveCell(xlswriter::TSheet& sheet, int32_t row, int32_t col,
                                       const std::u16string* text) {
  if (!CellFits(row, col)) return;
  auto cell = CellOf(sheet, row, col);
  cell->SetFillPattern(xlswriter::TXLPattern::xlPatternSolid);
  cell->SetFillPatternFGColorIndex(kDescriptiveFill);
  cell->SetFontBold(true);
  if (text != nullptr) cell->SetValue(*text);
}

void TGridWorkbook::HeadingCell(int32_t row, int32_t col, bool lastSheet, const std::u16string* text) {
  const int32_t sheetIndex = SheetForCell(row, col);
  xlswriter::TSheet& sheet = lastSheet ? LastSheet() : Sheet(sheetIndex);
  if (!CellFits(row, col)) return;
  SetDescriptiveCell(sheet, row, col, text);
  SetNumberFormat(sheet, row, col, text != nullptr && ReadsAsInteger(*text) ? 1 : 0);
  auto cell = CellOf(sheet, row, col);
  cell->SetHAlign(xlswriter::TCellHAlignment::xlHAlignCenter);
  cell->SetBorderColorIndex(xlswriter::TCellBorderIndex::xlBorderBottom, kHeadingBorder);
  if (row == fBottomOfDescriptives)
    cell->SetBorderStyle(xlswriter::TCellBorderIndex::xlBorderBottom, xlswriter::TXLBorderStyle::bsMedium);
}

void TGridWorkbook::SetNumber(xlswriter::TSheet& sheet, int32_t row, int32_t col, double value, int32_t code) {
  if (!CellFits(row, col)) return;
  CellOf(sheet, row, col)->SetValue(value);
  SetNumberFormat(sheet, row, col, code);
}

void TGridWorkbook::WriteNumberCell(const TGridCellRec& rec, int32_t col, int32_t row) {
  const int32_t sheet = SheetForCell(row, col);
  if (rec.as_percent)
    SetNumber(Sheet(sheet), row, col, static_cast<double>(rec.value) / 100, 3);
  else
    SetNumber(Sheet(sheet), row, col, rec.value, rec.data_kind == datamodel::TDataKind::WholeNumber ? 1 : 2);
}

void TGridWorkbook::WriteTimelineCells(int32_t col, int32_t row, const TGridCellRec& rec) {
  // Time lines keep to the last sheet, on the row a split gives them.
  int32_t column = col;
  SheetForCell(row, column);
  for (std::size_t p = 0; p < rec.timeline.per_period.size(); ++p) {
    const int32_t first = col + 2 * static_cast<int32_t>(p);
    SetNumber(LastSheet(), row, first, rec.timeline.per_period[p].first, 1);
    SetNumber(LastSheet(), row, first + 1, rec.timeline.per_period[p].second, 1);
  }
}

void TGridWorkbook::WriteDescriptiveRows(const TGridCellRec& rec, int32_t col, int32_t row) {
  HeadingCell(row, col, false, &rec.caption);
  // Only a plot list has the sheet these headings belong on.
  if (HeadingAt(col).alignment != kPlotHeadingAlignment || !fHasPlotSheet) return;
  const int32_t divisions = fDetails.plot_divisions;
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

void TGridWorkbook::WriteTextCell(const TGridCellRec& rec, int32_t col, int32_t row) {
  const int32_t sheet = SheetForCell(row, col);
  if (!CellFits(row, col)) return;
  auto cell = CellOf(Sheet(sheet), row, col);
  cell->SetHAlign(AlignmentOf(rec.alignment));
  cell->SetValue(rec.prefix + rec.text + rec.suffix);
}

}  // namespace qm::views
