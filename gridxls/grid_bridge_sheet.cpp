// TGridBridgeSheet: the active sheet's names, sizes, merges, outline,
// options and palette, reached through the workbook model.
#include "gridxls/grid_bridge_sheet.h"

#include "gridxls/palette_record.h"

#include "gridxls/rowcol_ops_attributes.h"
#include "gridxls/sheet_options_outline.h"
#include "gridxls/sheet_options_print.h"
#include "gridxls/sheet_window_options.h"
#include "gridxls/workbook.h"
#include "gridxls/xf_records.h"

namespace qm::gridxls {

TConnectedXLSFile::~TConnectedXLSFile() {
  try {
    File.CloseFile();
  } catch (const std::exception&) {
  }
  try {
    File.Disconnect();
  } catch (const std::exception&) {
  }
}

TWorkSheet& TGridBridgeSheet::Sheet() { return FFile.GetTWorkbook().GetWorkSheet(FFile.GetActiveSheet() - 1); }

void TGridBridgeSheet::SetActiveSheetName(const std::u16string& Name) {
  Globals().SetSheetName(FFile.GetActiveSheet() - 1, Name);
}

void TGridBridgeSheet::ClearSheet() { Sheet().ClearValues(); }

int32_t TGridBridgeSheet::RowHeight(int32_t Row) { return TRowColAttributes(Sheet()).GetRowHeight(Row - 1); }
void TGridBridgeSheet::SetRowHeight(int32_t Row, int32_t Twips) {
  TRowColAttributes(Sheet()).SetRowHeight(Row - 1, Twips);
}
int32_t TGridBridgeSheet::ColumnWidth(int32_t Col) { return TRowColAttributes(Sheet()).GetColWidth(Col - 1); }
void TGridBridgeSheet::SetColumnWidth(int32_t Col, int32_t Width) {
  TRowColAttributes(Sheet()).SetColWidth(Col - 1, Width);
}
void TGridBridgeSheet::SetColumnHidden(int32_t Col, bool Hidden) {
  TRowColAttributes(Sheet()).SetColHidden(Col - 1, Hidden);
}
int32_t TGridBridgeSheet::DefaultRowHeight() { return Sheet().DefRowHeight(); }
int32_t TGridBridgeSheet::DefaultColWidth() { return Sheet().DefColWidth(); }
int32_t TGridBridgeSheet::RowFormat(int32_t Row) { return TRowColAttributes(Sheet()).GetRowFormat(Row - 1); }
int32_t TGridBridgeSheet::ColumnFormat(int32_t Col) { return TRowColAttributes(Sheet()).GetColFormat(Col - 1); }

TGxFormat TGridBridgeSheet::EffectiveFormat(int32_t Row, int32_t Col) {
  int32_t xf = FFile.GetCellFormat(Row, Col);
  if (xf < 0) {
    xf = RowFormat(Row);
    if (xf <= 0) xf = ColumnFormat(Col);
  }
  if (xf < 0) xf = FFile.DefaultFormatId();
  return FFile.GetFormatList(xf);
}

void TGridBridgeSheet::MergeCells(int32_t FirstRow, int32_t FirstCol, int32_t LastRow, int32_t LastCol) {
  Sheet().MergeCells(FirstRow - 1, FirstCol - 1, LastRow - 1, LastCol - 1);
}

TXlsCellRange TGridBridgeSheet::CellMergedBounds(int32_t Row, int32_t Col) {
  TXlsCellRange bounds{Col - 1, Row - 1, Col - 1, Row - 1};
  Sheet().CellMergedBounds(Row - 1, Col - 1, bounds);
  return {bounds.Left + 1, bounds.Top + 1, bounds.Right + 1, bounds.Bottom + 1};
}

int32_t TGridBridgeSheet::GetRowOutlineLevel(int32_t Row) { return TSheetOutline(Sheet()).GetRowOutlineLevel(Row - 1); }

void TGridBridgeSheet::SetRowOutlineLevel(int32_t FirstRow, int32_t LastRow, int32_t Level) {
  TSheetOutline outline(Sheet());
  for (int32_t r = FirstRow; r <= LastRow; ++r) outline.SetRowOutlineLevel(r - 1, Level);
}

int32_t TGridBridgeSheet::PrintOptions() { return TSheetPrintOptions(Sheet()).PrintOptions(); }
void TGridBridgeSheet::SetPrintOptions(int32_t Value) { TSheetPrintOptions(Sheet()).SetPrintOptions(Value); }
void TGridBridgeSheet::SetPrintScale(int32_t Value) { TSheetPrintOptions(Sheet()).SetPrintScale(Value); }
void TGridBridgeSheet::SetPageHeader(const std::u16string& Value) { TSheetPrintOptions(Sheet()).SetPageHeader(Value); }
void TGridBridgeSheet::SetPageFooter(const std::u16string& Value) { TSheetPrintOptions(Sheet()).SetPageFooter(Value); }
void TGridBridgeSheet::SetOutlineSummaryRowsBelowDetail(bool Value) {
  TSheetPrintOptions(Sheet()).SetOutlineSummaryRowsBelowDetail(Value);
}
void TGridBridgeSheet::SetOutlineSummaryColsRightOfDetail(bool Value) {
  TSheetPrintOptions(Sheet()).SetOutlineSummaryColsRightOfDetail(Value);
}
void TGridBridgeSheet::SetShowGridLines(bool Value) { TSheetWindowOptions(Sheet()).SetShowGridLines(Value); }
int32_t TGridBridgeSheet::SheetZoom() { return TSheetWindowOptions(Sheet()).SheetZoom(); }

uint32_t TGridBridgeSheet::ColorPalette(int32_t Index) { return Globals().GetColorPalette(Index - 1); }

BooleanArray TGridBridgeSheet::GetUsedPaletteColors() {
  return Globals().XF().GetUsedColors(StandardPaletteCount + 1, Globals().Fonts());
}

bool TGridBridgeSheet::Options1904Dates() { return Globals().Is1904(); }

}  // namespace qm::gridxls
