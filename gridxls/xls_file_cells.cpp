// TGxXLSFile: cell values with their formats and rich-text runs. Rows and
// columns arrive 1-based (column offsets from the bounds) and reach the
// cell store 0-based; a sheet that is no worksheet reads empty and takes
// no writes.
#include "gridxls/xls_file.h"

#include "gridxls/cell_store.h"

namespace qm::gridxls {

namespace {

// Adds By to the first character of each run in place. The Value methods call it with 1 on the way
// out and -1 on the way in. The result is cast to 16 bits, so with -1 a run must start at 1 or
// later, as a start of 0 would wrap to 65535.
void ShiftRuns(TRTFRunList& Runs, int32_t By) {
  for (TRTFRun& run : Runs) run.FirstChar = static_cast<uint16_t>(run.FirstChar + By);
}

}  // namespace

// FirstColumn is 0-based, so FirstColumn plus the offset is already a store column and only the
// row loses 1. With FirstColumn 2, offset 1 reads store column 3, the fourth column of the sheet.
void TGxXLSFile::GetCellDataX2(int32_t aRow, int32_t aColOffset, TXlsCellValue& v, TRTFRunList& RTFRuns) {
  // Both results are reset first, so that a caller's old value and runs do not survive when there
  // is no worksheet.
  v = {};
  RTFRuns.clear();
  if (TWorkSheet* sheet = ActiveWorkSheet())
    sheet->Cells().CellList().GetValueX2(aRow - 1, FirstColumn + aColOffset, v, RTFRuns);
}

TXlsCellValue TGxXLSFile::GetCellDataX(int32_t aRow, int32_t aColOffset) {
  TXlsCellValue v;
  TRTFRunList runs;
  GetCellDataX2(aRow, aColOffset, v, runs);
  return v;
}

TXlsVariant TGxXLSFile::GetCellData(int32_t aRow, int32_t aColOffset) { return GetCellDataX(aRow, aColOffset).Value; }

void TGxXLSFile::AssignCellDataX2(int32_t aRow, int32_t aColOffset, const TXlsCellValue& Value,
                                  const TRTFRunList& RTFRuns) {
  TWorkSheet* sheet = ActiveWorkSheet();
  // Leaving here keeps IsFileModified as it was, since nothing has been written.
  if (sheet == nullptr) return;
  sheet->Cells().CellList().SetValueX2(aRow - 1, FirstColumn + aColOffset, Value, RTFRuns, Options1904());
  IsFileModified = true;
}

void TGxXLSFile::AssignCellDataX(int32_t aRow, int32_t aColOffset, const TXlsCellValue& Value) {
  AssignCellDataX2(aRow, aColOffset, Value, {});
}

void TGxXLSFile::AssignCellData(int32_t aRow, int32_t aColOffset, const TXlsVariant& Value) {
  // A bare value brings no format, so -1 is passed in its place; valid XF indexes start at 0.
  AssignCellDataX(aRow, aColOffset, {Value, -1, false});
}

void TGxXLSFile::GetCellValueX2(int32_t aRow, int32_t aCol, TXlsCellValue& v, TRTFRunList& RTFRuns) {
  // Subtracting FirstColumn cancels the one GetCellDataX2 adds, so aCol is a sheet column whatever
  // bounds are set. With FirstColumn 2, aCol 4 becomes offset 1 and then store column 3.
  GetCellDataX2(aRow, aCol - FirstColumn - 1, v, RTFRuns);
  // Runs count characters from 1 in this method and from 0 in GetCellDataX2.
  ShiftRuns(RTFRuns, 1);
}

void TGxXLSFile::AssignCellValueX2(int32_t aRow, int32_t aCol, const TXlsCellValue& Value,
                                   const TRTFRunList& RTFRuns) {
  // The caller's runs are const and keep their 1-based starts; only the copy is shifted to
  // 0-based.
  TRTFRunList runs = RTFRuns;
  ShiftRuns(runs, -1);
  AssignCellDataX2(aRow, aCol - FirstColumn - 1, Value, runs);
}

TXlsVariant TGxXLSFile::GetCellValue(int32_t aRow, int32_t aCol) {
  return GetCellData(aRow, aCol - FirstColumn - 1);
}

void TGxXLSFile::SetCellValue(int32_t aRow, int32_t aCol, const TXlsVariant& Value) {
  AssignCellData(aRow, aCol - FirstColumn - 1, Value);
}

TXlsCellValue TGxXLSFile::GetCellValueX(int32_t aRow, int32_t aCol) {
  return GetCellDataX(aRow, aCol - FirstColumn - 1);
}

void TGxXLSFile::SetCellValueX(int32_t aRow, int32_t aCol, const TXlsCellValue& Value) {
  AssignCellDataX(aRow, aCol - FirstColumn - 1, Value);
}

int32_t TGxXLSFile::GetCellFormat(int32_t aRow, int32_t aCol) {
  TWorkSheet* sheet = ActiveWorkSheet();
  // This goes straight to the store, so the column bounds play no part and aCol simply loses 1.
  // Without a worksheet the answer is -1, which is no XF index.
  return sheet == nullptr ? -1 : sheet->Cells().CellList().GetValue(aRow - 1, aCol - 1).XF;
}

void TGxXLSFile::SetCellFormat(int32_t aRow, int32_t aCol, int32_t XF) {
  if (TWorkSheet* sheet = ActiveWorkSheet()) sheet->Cells().CellList().SetFormat(aRow - 1, aCol - 1, XF);
}

}  // namespace qm::gridxls
