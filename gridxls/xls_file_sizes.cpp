// TGxXLSFile: column widths, row heights, hidden rows and columns, the
// automatic row height and the formats of whole rows and columns, with
// 1-based rows and columns. A change of size sets the objects that keep
// their size or place again.
#include "gridxls/rowcol_ops_attributes.h"
#include "gridxls/rowcol_records.h"
#include "gridxls/xls_file.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Reads and changes the sizes, hidden state and formats of the active worksheet's rows and
// columns. Most calls shift the 1-based position to 0-based and go through a temporary
// TRowColAttributes on the sheet; the automatic height goes to the row list instead. Getters
// answer with a fallback when there is no worksheet, while setters then do nothing. Setters of
// size or hidden state finish with RestoreObjectCoords, which must come after the change.
constexpr int32_t MaxColWidth = 65535;
// A ROW record keeps the height in 15 bits.
constexpr int32_t MaxRowHeight = 32767;
// What a sheet that is no worksheet reports as its default sizes.
constexpr int32_t OtherSheetDefaultColWidth = 10;
constexpr int32_t OtherSheetDefaultRowHeight = 255;

bool IsSheetColumn(int32_t aCol) { return aCol >= 1 && aCol <= kSheetColumns; }
bool IsSheetRow(int32_t aRow) { return aRow >= 1 && aRow <= kSheetRows; }

// Sizes are refused, before the place is looked at, when the records
// cannot hold them.
void CheckSize(int32_t Value, int32_t Max, std::u16string_view Name) {
  // Both ends are allowed: a row height of 32767 passes, while 32768 or -1 raises with the range 0
  // to 32767 in the message.
  if (Value < 0 || Value > Max) RaiseXls(msg::PropertyIndexOutOfRange, {Value, std::u16string(Name), 0, Max});
}

}  // namespace

int32_t TGxXLSFile::GetColumnWidth(int32_t aCol) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return 0;
  // A column outside the sheet, such as 0, reads as the sheet's default width instead of raising,
  // and so never reaches the attributes as -1.
  return IsSheetColumn(aCol) ? TRowColAttributes(*sheet).GetColWidth(aCol - 1) : sheet->DefColWidth();
}

int32_t TGxXLSFile::GetColumnWidthHiddenIsZero(int32_t aCol) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return 0;
  // The extra true asks for 0 when the column is hidden; GetColumnWidth leaves it out.
  return IsSheetColumn(aCol) ? TRowColAttributes(*sheet).GetColWidth(aCol - 1, true) : sheet->DefColWidth();
}

int32_t TGxXLSFile::GetRowHeight(int32_t aRow) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return 0;
  return IsSheetRow(aRow) ? TRowColAttributes(*sheet).GetRowHeight(aRow - 1) : sheet->DefRowHeight();
}

int32_t TGxXLSFile::GetRowHeightHiddenIsZero(int32_t aRow) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return 0;
  return IsSheetRow(aRow) ? TRowColAttributes(*sheet).GetRowHeight(aRow - 1, true) : sheet->DefRowHeight();
}

void TGxXLSFile::SetColumnWidth(int32_t aCol, int32_t Value) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return;
  // The size is checked only once a worksheet is known, so on another kind of sheet even a
  // negative width passes without an error.
  CheckSize(Value, MaxColWidth, u"ColumnWidth");
  TRowColAttributes(*sheet).SetColWidth(aCol - 1, Value);
  sheet->RestoreObjectCoords();
}

void TGxXLSFile::SetRowHeight(int32_t aRow, int32_t Value) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return;
  CheckSize(Value, MaxRowHeight, u"RowHeight");
  TRowColAttributes(*sheet).SetRowHeight(aRow - 1, Value);
  sheet->RestoreObjectCoords();
}

bool TGxXLSFile::GetRowHidden(int32_t aRow) {
  TWorkSheet* sheet = ActiveWorkSheet();
  // The order matters: the null test must come before the sheet is dereferenced, and the range
  // test before the row is shifted. Anything that fails them counts as not hidden.
  return sheet != nullptr && IsSheetRow(aRow) && TRowColAttributes(*sheet).GetRowHidden(aRow - 1);
}

bool TGxXLSFile::GetColumnHidden(int32_t aCol) {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet != nullptr && IsSheetColumn(aCol) && TRowColAttributes(*sheet).GetColHidden(aCol - 1);
}

void TGxXLSFile::SetRowHidden(int32_t aRow, bool Value) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return;
  TRowColAttributes(*sheet).SetRowHidden(aRow - 1, Value);
  // Hiding or showing a row changes the space it takes up, so objects are placed again just as
  // after a new height.
  sheet->RestoreObjectCoords();
}

void TGxXLSFile::SetColumnHidden(int32_t aCol, bool Value) {
  TWorkSheet* sheet = ActiveWorkSheet();
  // A column outside the sheet is ignored without an error, and no objects are moved.
  if (sheet == nullptr || !IsSheetColumn(aCol)) return;
  TRowColAttributes(*sheet).SetColHidden(aCol - 1, Value);
  sheet->RestoreObjectCoords();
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
  // Without a worksheet the height counts as automatic, so true does not prove that a row list was
  // asked.
  return sheet == nullptr || sheet->Cells().RowList().IsAutoRowHeight(aRow - 1);
}

void TGxXLSFile::SetAutoRowHeight(int32_t aRow, bool Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->Cells().RowList().AutoRowHeight(aRow - 1, Value);
}

int32_t TGxXLSFile::GetColumnFormat(int32_t aCol) {
  TWorkSheet* sheet = ActiveWorkSheet();
  // Here -1 covers both a missing worksheet and a column outside the sheet, so callers must test
  // for it before using the result as a format index.
  return sheet == nullptr || !IsSheetColumn(aCol) ? -1 : TRowColAttributes(*sheet).GetColFormat(aCol - 1);
}

int32_t TGxXLSFile::GetRowFormat(int32_t aRow) {
  TWorkSheet* sheet = ActiveWorkSheet();
  // Unlike GetColumnFormat, a missing worksheet gives 0 here; only a row outside the sheet gives
  // -1.
  if (sheet == nullptr) return 0;
  return IsSheetRow(aRow) ? TRowColAttributes(*sheet).GetRowFormat(aRow - 1) : -1;
}

void TGxXLSFile::SetColumnFormat(int32_t aCol, int32_t Value) {
  // Value is passed on as given, and object coordinates are left alone, unlike in the width and
  // hidden setters.
  if (TWorkSheet* sheet = ActiveWorkSheet()) TRowColAttributes(*sheet).SetColFormat(aCol - 1, Value);
}

void TGxXLSFile::SetRowFormat(int32_t aRow, int32_t Value) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) TRowColAttributes(*sheet).SetRowFormat(aRow - 1, Value);
}

}  // namespace qm::gridxls
