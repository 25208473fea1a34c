// TGxXLSFile: column widths, row heights, hidden rows and columns, the
// automatic row height and the formats of whole rows and columns, with
// 1-based rows and columns.
#include "gridxls/sheet_sizes.h"
#include "gridxls/xls_file.h"

namespace qm::gridxls {

namespace {

constexpr int32_t ColumnCount = 256;
// What a sheet that is no worksheet reports as its default sizes.
constexpr int32_t OtherSheetDefaultColWidth = 10;
constexpr int32_t OtherSheetDefaultRowHeight = 255;

bool IsSheetColumn(int32_t aCol) { return aCol >= 1 && aCol <= ColumnCount; }

}  // namespace

int32_t TGxXLSFile::GetColumnWidth(int32_t aCol) {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet == nullptr ? 0 : TSheetSizes(*sheet).GetColWidth(aCol - 1);
}

int32_t TGxXLSFile::GetColumnWidthHiddenIsZero(int32_t aCol) {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet == nullptr ? 0 : TSheetSizes(*sheet).GetColWidth(aCol - 1, true);
}

int32_t TGxXLSFile::GetRowHeight(int32_t aRow) {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet == nullptr ? 0 : TSheetSizes(*sheet).GetRowHeight(aRow - 1);
}

int32_t TGxXLSFile::GetRowHeightHiddenIsZero(int32_t aRow) {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet == nullptr ? 0 : TSheetSizes(*sheet).GetRowHeight(aRow - 1, true);
}

void TGxXLSFile::SetColumnWidth(int32_t aCol, int32_t Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) TSheetSizes(*sheet).SetColWidth(aCol - 1, Value);
}

void TGxXLSFile::SetRowHeight(int32_t aRow, int32_t Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) TSheetSizes(*sheet).SetRowHeight(aRow - 1, Value);
}

bool TGxXLSFile::GetRowHidden(int32_t aRow) {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet != nullptr && TSheetSizes(*sheet).GetRowHidden(aRow - 1);
}

bool TGxXLSFile::GetColumnHidden(int32_t aCol) {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet != nullptr && IsSheetColumn(aCol) && TSheetSizes(*sheet).GetColHidden(aCol - 1);
}

void TGxXLSFile::SetRowHidden(int32_t aRow, bool Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) TSheetSizes(*sheet).SetRowHidden(aRow - 1, Value);
}

void TGxXLSFile::SetColumnHidden(int32_t aCol, bool Value) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet != nullptr && IsSheetColumn(aCol)) TSheetSizes(*sheet).SetColHidden(aCol - 1, Value);
}

int32_t TGxXLSFile::GetDefaultColWidth() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet == nullptr ? OtherSheetDefaultColWidth : sheet->DefColWidth();
}

int32_t TGxXLSFile::GetDefaultRowHeight() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet == nullptr ? OtherSheetDefaultRowHeight : sheet->DefRowHeight();
}

bool TGxXLSFile::GetAutoRowHeight(int32_t aRow) {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet == nullptr || sheet->Cells().RowList().IsAutoRowHeight(aRow - 1);
}

void TGxXLSFile::SetAutoRowHeight(int32_t aRow, bool Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->Cells().RowList().AutoRowHeight(aRow - 1, Value);
}

int32_t TGxXLSFile::GetColumnFormat(int32_t aCol) {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet == nullptr ? -1 : TSheetSizes(*sheet).GetColFormat(aCol - 1);
}

int32_t TGxXLSFile::GetRowFormat(int32_t aRow) {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet == nullptr ? 0 : TSheetSizes(*sheet).GetRowFormat(aRow - 1);
}

void TGxXLSFile::SetColumnFormat(int32_t aCol, int32_t Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) TSheetSizes(*sheet).SetColFormat(aCol - 1, Value);
}

void TGxXLSFile::SetRowFormat(int32_t aRow, int32_t Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) TSheetSizes(*sheet).SetRowFormat(aRow - 1, Value);
}

}  // namespace qm::gridxls
