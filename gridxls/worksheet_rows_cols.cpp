// A worksheet's rows and columns inserted, copied and deleted: its cells
// (with their formulas' references), column formats, merged cells,
// conditional formats, manual page breaks, notes, hyperlinks and drawing
// move with them, and so does every list of the sheet that follows rows
// and columns. The workbook has checked the arguments.
#include <algorithm>
#include <memory>
#include <vector>

#include "gridxls/page_breaks_sheet.h"
#include "gridxls/sheet_options_outline.h"
#include "gridxls/sheet_sections.h"
#include "gridxls/worksheet_sizes.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Notes of cells in the deleted rows FirstRow..LastRow and columns
// FirstCol..LastCol go, with their shapes.
void DeleteNotesInside(TNoteList& Notes, int32_t FirstRow, int32_t LastRow, int32_t FirstCol, int32_t LastCol) {
  for (int32_t i = Notes.Count() - 1; i >= 0; --i) {
    const TNoteRecord& note = *Notes.Items(i);
    if (note.Row() >= FirstRow && note.Row() <= LastRow && note.Column() >= FirstCol && note.Column() <= LastCol)
      Notes.Delete(i);
  }
}

// Copies, each with a shape of its own, of the notes of the block of Size
// rows (columns when UseCols) that starts at First after the inserted
// space, into the aCount blocks inserted at Dest.
void CopyNotes(TNoteList& Notes, int32_t First, int32_t Size, int32_t Dest, int32_t aCount, bool UseCols) {
  const int32_t present = Notes.Count();
  std::vector<std::unique_ptr<TNoteRecord>> copies;
  for (int32_t i = 0; i < present; ++i) {
    const TNoteRecord& note = *Notes.Items(i);
    const int32_t at = UseCols ? note.Column() : note.Row();
    if (at < First || at >= First + Size) continue;
    for (int32_t k = 0; k < aCount; ++k) {
      std::unique_ptr<TBaseRecord> copy = note.CopyTo();
      std::unique_ptr<TNoteRecord> moved = RecordAs<TNoteRecord>(copy);
      const int32_t offset = Dest + k * Size - First;
      moved->ArrangeCopyRowsAndCols(UseCols ? 0 : offset, UseCols ? offset : 0);
      copies.push_back(std::move(moved));
    }
  }
  for (auto& copy : copies) Notes.AddRecord(std::move(copy));
}

}  // namespace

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
    const int32_t inserted = (LastRow - FirstRow + 1) * aRowCount;
    FCells.InsertAndCopyRows(FirstRow, LastRow, DestRow, aRowCount, SheetInfo, OnlyFormulas);
    FRanges.InsertAndCopyRowsOrCols(FirstRow, LastRow, DestRow, aRowCount, SheetInfo, false);
    FNotes.ArrangeInsertRowsAndCols(DestRow, inserted, 0, 0, SheetInfo);
    const int32_t height = LastRow - FirstRow + 1;
    CopyNotes(FNotes, FirstRow >= DestRow ? FirstRow + inserted : FirstRow, height, DestRow, aRowCount, false);
    breaks.InsertRows(DestRow, inserted);
    FHLinks.InsertAndCopyRange({0, FirstRow, MaxCol, LastRow}, DestRow, 0, aRowCount, 0, SheetInfo);
  }
  if (aColCount > 0) {
    const int32_t inserted = (LastCol - FirstCol + 1) * aColCount;
    FCells.InsertAndCopyCols(FirstCol, LastCol, DestCol, aColCount, SheetInfo, OnlyFormulas);
    FRanges.InsertAndCopyRowsOrCols(FirstCol, LastCol, DestCol, aColCount, SheetInfo, true);
    FNotes.ArrangeInsertRowsAndCols(0, 0, DestCol, inserted, SheetInfo);
    const int32_t width = LastCol - FirstCol + 1;
    CopyNotes(FNotes, FirstCol >= DestCol ? FirstCol + inserted : FirstCol, width, DestCol, aColCount, true);
    breaks.InsertCols(DestCol, inserted);
    FHLinks.InsertAndCopyRange({FirstCol, 0, LastCol, MaxRow}, 0, DestCol, 0, aColCount, SheetInfo);
  }
  // Measured once the cells have moved: objects that keep their size or
  // place are rebuilt on the sheet as it is now.
  TWorkSheetSizes sizes(*this);
  FDrawing.InsertAndCopyRowsAndCols(FirstRow, LastRow, DestRow, aRowCount, FirstCol, LastCol, DestCol, aColCount,
                                    SheetInfo, &sizes);
  for (TSheetRowColFollower* follower : FRowColFollowers)
    follower->InsertAndCopyRowsAndCols(FirstRow, LastRow, DestRow, aRowCount, FirstCol, LastCol, DestCol, aColCount,
                                       SheetInfo);
}

void TWorkSheet::DeleteRowsAndCols(int32_t aRow, int32_t aRowCount, int32_t aCol, int32_t aColCount,
                                   const TSheetInfo& SheetInfo) {
  TSheetOutline(*this).NoteDeletion(aRow, aRowCount, aCol, aColCount);
  TSheetPageBreaks breaks(*this);
  if (aRowCount != 0) {
    FCells.DeleteRows(aRow, aRowCount, SheetInfo);
    // A note's shape goes with the note, before the drawing sees it.
    DeleteNotesInside(FNotes, aRow, aRow + aRowCount - 1, 0, MaxCol);
    TWorkSheetSizes sizes(*this);
    FDrawing.DeleteRows(aRow, aRowCount, SheetInfo, &sizes);
    FRanges.DeleteRowsOrCols(aRow, aRowCount, SheetInfo, false);
    FNotes.ArrangeInsertRowsAndCols(aRow, -aRowCount, 0, 0, SheetInfo);
    breaks.DeleteRows(aRow, aRowCount);
    FHLinks.DeleteRange({0, aRow, MaxCol, aRow + aRowCount - 1}, 1, 0, SheetInfo);
  }
  if (aColCount != 0) {
    FCells.DeleteCols(aCol, aColCount, SheetInfo);
    // The widths and formats of the columns after the deleted ones stay
    // with their columns, as their cells do.
    FColumns.DeleteCols(aCol, aColCount);
    DeleteNotesInside(FNotes, 0, MaxRow, aCol, aCol + aColCount - 1);
    TWorkSheetSizes sizes(*this);
    FDrawing.DeleteCols(aCol, aColCount, SheetInfo, &sizes);
    FRanges.DeleteRowsOrCols(aCol, aColCount, SheetInfo, true);
    FNotes.ArrangeInsertRowsAndCols(0, 0, aCol, -aColCount, SheetInfo);
    breaks.DeleteCols(aCol, aColCount);
    FHLinks.DeleteRange({aCol, 0, aCol + aColCount - 1, MaxRow}, 0, 1, SheetInfo);
  }
  for (TSheetRowColFollower* follower : FRowColFollowers)
    follower->DeleteRowsAndCols(aRow, aRowCount, aCol, aColCount, SheetInfo);
}

void TWorkSheet::ArrangeInsertRowsAndCols(int32_t InsRowPos, int32_t InsRowCount, int32_t InsColPos,
                                          int32_t InsColCount, const TSheetInfo& SheetInfo) {
  FCells.CellList().ArrangeInsertRowsAndCols(InsRowPos, InsRowCount, InsColPos, InsColCount, SheetInfo);
  // Charts in the drawing may refer to cells of the changed sheet.
  FDrawing.ArrangeInsertRowsAndCols(InsRowPos, InsRowCount, InsColPos, InsColCount, SheetInfo, nullptr);
  for (TSheetRowColFollower* follower : FRowColFollowers)
    follower->ArrangeInsertRowsAndCols(InsRowPos, InsRowCount, InsColPos, InsColCount, SheetInfo);
}

void TWorkSheet::RestoreObjectCoords() {
  TWorkSheetSizes sizes(*this);
  FDrawing.RestoreObjectCoords(&sizes);
}

void TWorkSheet::ArrangeCopySheet(const TSheetInfo& SheetInfo) {
  FCells.CellList().ArrangeCopySheet(SheetInfo);
  FDrawing.ArrangeCopySheet(SheetInfo);
}
void TWorkSheet::ArrangeDeletedNames(const std::vector<int32_t>& DeletedNames) {
  FCells.CellList().ArrangeDeletedNames(DeletedNames);
  FDrawing.ArrangeDeletedNames(DeletedNames);
}

}  // namespace qm::gridxls
