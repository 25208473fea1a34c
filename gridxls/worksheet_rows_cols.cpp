// A worksheet's rows and columns inserted, copied and deleted: its cells
// (with their formulas' references), column formats, merged cells and
// manual page breaks move with them, and so does every list of the sheet
// that follows rows and columns. The workbook has checked the arguments.
#include <algorithm>

#include "gridxls/page_breaks_sheet.h"
#include "gridxls/sheet_sections.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

void TWorkSheet::CheckRoomToInsert(int32_t DestRow, int32_t RowCount, int32_t DestCol, int32_t ColCount) {
  TCellList& cells = FCells.CellList();
  int32_t lastRow = -1;
  int32_t lastCol = -1;
  for (int32_t row = 0; row < cells.Count(); ++row) {
    TCellRecordList& list = *cells.Items(row);
    if (list.Count() == 0) continue;
    lastRow = row;
    if (!list.Sorted) list.Sort();
    lastCol = std::max<int32_t>(lastCol, list.Items(list.Count() - 1)->Column());
  }
  // A formatted row without cells moves too.
  TRowRecordList& rows = FCells.RowList();
  for (int32_t row = rows.Count() - 1; row > lastRow; --row)
    if (rows.HasRow(row)) {
      lastRow = row;
      break;
    }
  if (RowCount > 0 && lastRow >= DestRow && lastRow + RowCount > MaxRow)
    RaiseXls(msg::TooManyEntries, {int64_t{lastRow} + RowCount, int64_t{MaxRow}});
  if (ColCount > 0 && lastCol >= DestCol && lastCol + ColCount > MaxCol)
    RaiseXls(msg::TooManyEntries, {int64_t{lastCol} + ColCount, int64_t{MaxCol}});
}

void TWorkSheet::InsertAndCopyRowsAndCols(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aRowCount,
                                          int32_t FirstCol, int32_t LastCol, int32_t DestCol, int32_t aColCount,
                                          const TSheetInfo& SheetInfo, bool OnlyFormulas) {
  TSheetPageBreaks breaks(*this);
  if (aRowCount > 0) {
    FCells.InsertAndCopyRows(FirstRow, LastRow, DestRow, aRowCount, SheetInfo, OnlyFormulas);
    FRanges.InsertAndCopyRowsOrCols(FirstRow, LastRow, DestRow, aRowCount, SheetInfo, false);
    breaks.InsertRows(DestRow, (LastRow - FirstRow + 1) * aRowCount);
  }
  if (aColCount > 0) {
    FCells.InsertAndCopyCols(FirstCol, LastCol, DestCol, aColCount, SheetInfo, OnlyFormulas);
    FRanges.InsertAndCopyRowsOrCols(FirstCol, LastCol, DestCol, aColCount, SheetInfo, true);
    breaks.InsertCols(DestCol, (LastCol - FirstCol + 1) * aColCount);
  }
  for (TSheetRowColFollower* follower : FRowColFollowers)
    follower->InsertAndCopyRowsAndCols(FirstRow, LastRow, DestRow, aRowCount, FirstCol, LastCol, DestCol, aColCount,
                                       SheetInfo);
}

void TWorkSheet::DeleteRowsAndCols(int32_t aRow, int32_t aRowCount, int32_t aCol, int32_t aColCount,
                                   const TSheetInfo& SheetInfo) {
  TSheetPageBreaks breaks(*this);
  if (aRowCount != 0) {
    FCells.DeleteRows(aRow, aRowCount, SheetInfo);
    FRanges.DeleteRowsOrCols(aRow, aRowCount, SheetInfo, false);
    breaks.DeleteRows(aRow, aRowCount);
  }
  if (aColCount != 0) {
    FCells.DeleteCols(aCol, aColCount, SheetInfo);
    // The widths and formats of the columns after the deleted ones stay
    // with their columns, as their cells do.
    FColumns.DeleteCols(aCol, aColCount);
    FRanges.DeleteRowsOrCols(aCol, aColCount, SheetInfo, true);
    breaks.DeleteCols(aCol, aColCount);
  }
  for (TSheetRowColFollower* follower : FRowColFollowers)
    follower->DeleteRowsAndCols(aRow, aRowCount, aCol, aColCount, SheetInfo);
}

void TWorkSheet::ArrangeInsertRowsAndCols(int32_t InsRowPos, int32_t InsRowCount, int32_t InsColPos,
                                          int32_t InsColCount, const TSheetInfo& SheetInfo) {
  FCells.CellList().ArrangeInsertRowsAndCols(InsRowPos, InsRowCount, InsColPos, InsColCount, SheetInfo);
  for (TSheetRowColFollower* follower : FRowColFollowers)
    follower->ArrangeInsertRowsAndCols(InsRowPos, InsRowCount, InsColPos, InsColCount, SheetInfo);
}

void TWorkSheet::ArrangeCopySheet(const TSheetInfo& SheetInfo) { FCells.CellList().ArrangeCopySheet(SheetInfo); }

}  // namespace qm::gridxls
