// TGxXLSFile: rows and columns of the active worksheet inserted as copies
// or deleted, rows deleted or broken into pages where their first cell
// shows a mark.
#include "gridxls/page_breaks_sheet.h"
#include "gridxls/rowcol_records.h"
#include "gridxls/xls_file.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {


// The 0-based first of aCount rows or columns from the 1-based First, all
// inside the sheet: the model takes them as 16-bit numbers, where a row 0
// or a count past the sheet would silently reach other rows.
uint16_t CheckedBand(int32_t First, int32_t aCount, int32_t Total, std::u16string_view Message) {
  if (First < 1 || First > Total) RaiseXls(Message, {First - 1});
  if (aCount < 0 || First - 1 + aCount > Total) RaiseXls(Message, {First - 1 + aCount});
  return static_cast<uint16_t>(First - 1);
}

}  // namespace

void TGxXLSFile::InsertAndCopyRows(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aCount,
                                   bool OnlyFormulas) {
  if (ActiveWorkSheet() == nullptr) return;
  Model().InsertAndCopyRowsAndCols(FActiveSheet - 1, FirstRow - 1, LastRow - 1, DestRow - 1, aCount, 0, 0, 0, 0,
                                   OnlyFormulas);
  IsFileModified = true;
}

void TGxXLSFile::InsertAndCopyCols(int32_t FirstCol, int32_t LastCol, int32_t DestCol, int32_t aCount,
                                   bool OnlyFormulas) {
  if (ActiveWorkSheet() == nullptr) return;
  Model().InsertAndCopyRowsAndCols(FActiveSheet - 1, 0, 0, 0, 0, FirstCol - 1, LastCol - 1, DestCol - 1, aCount,
                                   OnlyFormulas);
  IsFileModified = true;
}

void TGxXLSFile::DeleteRows(int32_t aRow, int32_t aCount) {
  if (ActiveWorkSheet() == nullptr) return;
  const uint16_t first = CheckedBand(aRow, aCount, kSheetRows, msg::InvalidRow);
  Model().DeleteRowsAndCols(FActiveSheet - 1, first, static_cast<uint16_t>(aCount), 0, 0);
  IsFileModified = true;
}

void TGxXLSFile::DeleteCols(int32_t aCol, int32_t aCount) {
  if (ActiveWorkSheet() == nullptr) return;
  const uint16_t first = CheckedBand(aCol, aCount, kSheetColumns, msg::InvalidColumn);
  Model().DeleteRowsAndCols(FActiveSheet - 1, 0, 0, first, static_cast<uint16_t>(aCount));
  IsFileModified = true;
}

std::u16string TGxXLSFile::FirstCellText(int32_t aRow) {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet == nullptr ? std::u16string() : VarToText(sheet->Cells().CellList().GetValue(aRow - 1, 0).Value);
}

void TGxXLSFile::DeleteMarkedRows(const std::u16string& Mark) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return;
  IsFileModified = true;
  for (int32_t row = sheet->Cells().CellList().Count(); row >= 1; --row) {
    // One row that cannot be read or removed does not stop the others.
    try {
      if (FirstCellText(row) == Mark) DeleteRows(row, 1);
    } catch (const Exception&) {
    }
  }
}

void TGxXLSFile::MakePageBreaks(const std::u16string& Mark) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return;
  for (int32_t row = sheet->Cells().CellList().Count(); row >= 1; --row) {
    try {
      if (FirstCellText(row) != Mark) continue;
      sheet->Cells().CellList().SetValueX2(row - 1, 0, {}, {}, Options1904());
      TSheetPageBreaks(*sheet).InsertHPageBreak(row);
    } catch (const Exception&) {
    }
  }
}

}  // namespace qm::gridxls
