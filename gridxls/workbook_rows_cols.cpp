// Rows and columns of one sheet inserted, copied and deleted across the
// workbook: the sheet moves what it holds, every other sheet the references
// of its formulas into that sheet, and the globals those of the defined
// names (print areas and titles among them).
#include <algorithm>

#include "gridxls/page_breaks_sheet.h"
#include "gridxls/workbook.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Whether copying Count copies of First..Last into space inserted at Dest
// stays on a sheet of Last + 1 rows (columns) and leaves the block whole.
bool ValidBlock(int32_t First, int32_t Last, int32_t Dest, int32_t Count, int32_t MaxIndex) {
  if (Last < First || First < 0 || Last > MaxIndex || Dest < 0) return false;
  if (First < Dest && Dest <= Last) return false;
  return int64_t{Dest} + int64_t{Count} * (Last - First + 1) <= MaxIndex;
}

}  // namespace

void TGxWorkbook::InsertAndCopyRowsAndCols(int32_t SheetNo, int32_t FirstRow, int32_t LastRow, int32_t DestRow,
                                           int32_t aRowCount, int32_t FirstCol, int32_t LastCol, int32_t DestCol,
                                           int32_t aColCount, bool OnlyFormulas) {
  // A negative count would delete where an insertion was asked for.
  if (aRowCount < 0 || aColCount < 0 || (aRowCount > 0 && !ValidBlock(FirstRow, LastRow, DestRow, aRowCount, MaxRow)) ||
      (aColCount > 0 && !ValidBlock(FirstCol, LastCol, DestCol, aColCount, MaxCol)))
    RaiseXls(msg::InvalidInsertAndCopyRowsArguments);
  TGxSheet& target = Sheets(SheetNo);
  const int32_t rowsInserted = aRowCount > 0 ? aRowCount * (LastRow - FirstRow + 1) : 0;
  const int32_t colsInserted = aColCount > 0 ? aColCount * (LastCol - FirstCol + 1) : 0;
  // Cells pushed off the sheet would be lost, and half the sheet moved.
  if (IsWorksheet(SheetNo)) GetWorkSheet(SheetNo).CheckRoomToInsert(DestRow, rowsInserted, DestCol, colsInserted);
  target.InsertAndCopyRowsAndCols(FirstRow, LastRow, DestRow, aRowCount, FirstCol, LastCol, DestCol, aColCount,
                                  FGlobals.SheetInfo(SheetNo, SheetNo), OnlyFormulas);
  for (int32_t j = 0; j < SheetCount(); ++j)
    if (j != SheetNo)
      Sheets(j).ArrangeInsertRowsAndCols(DestRow, rowsInserted, DestCol, colsInserted, FGlobals.SheetInfo(SheetNo, j));
  FGlobals.ArrangeInsertRowsAndCols(SheetNo, DestRow, rowsInserted, DestCol, colsInserted);
}

void TGxWorkbook::DeleteRowsAndCols(int32_t SheetNo, uint16_t aRow, uint16_t aRowCount, uint16_t aCol,
                                    uint16_t aColCount) {
  TGxSheet& target = Sheets(SheetNo);
  const int32_t rows = std::min<int32_t>(aRowCount, MaxRow + 1 - aRow);
  const int32_t cols = std::max(0, std::min<int32_t>(aColCount, MaxCol + 1 - aCol));
  target.DeleteRowsAndCols(aRow, rows, aCol, cols, FGlobals.SheetInfo(SheetNo, SheetNo));
  for (int32_t j = 0; j < SheetCount(); ++j)
    if (j != SheetNo) Sheets(j).ArrangeInsertRowsAndCols(aRow, -rows, aCol, -cols, FGlobals.SheetInfo(SheetNo, j));
  FGlobals.ArrangeInsertRowsAndCols(SheetNo, aRow, -rows, aCol, -cols);
}

void TGxWorkbook::InsertHPageBreak(int32_t SheetNo, int32_t aRow) {
  TSheetPageBreaks(GetWorkSheet(SheetNo)).InsertHPageBreak(aRow);
}

void TGxWorkbook::InsertVPageBreak(int32_t SheetNo, int32_t aCol) {
  TSheetPageBreaks(GetWorkSheet(SheetNo)).InsertVPageBreak(aCol);
}

}  // namespace qm::gridxls
