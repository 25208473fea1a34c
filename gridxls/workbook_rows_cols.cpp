// TGxWorkbook: rows and columns of one worksheet copied into inserted space
// or deleted, with the references of the rest of the workbook following.
#include "gridxls/workbook.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

constexpr int32_t SheetLastRow = 65535;
constexpr int32_t SheetLastCol = 255;

// Whether copying Count blocks of First..Last to Dest stays inside 0..Max
// and does not land inside the block itself.
bool IsValidBlockCopy(int32_t First, int32_t Last, int32_t Dest, int32_t Count, int32_t Max) {
  return First >= 0 && Last >= First && Last <= Max && !(First < Dest && Dest <= Last) && Dest >= 0 &&
         static_cast<int64_t>(Dest) + static_cast<int64_t>(Count) * (Last - First + 1) <= Max;
}

}  // namespace

TSheetInfo TGxWorkbook::SheetInfoFor(int32_t SheetNo, int32_t FormulaSheet) {
  TReferences& references = FGlobals.References();
  TSheetInfo info;
  info.InsSheet = SheetNo;
  info.FormulaSheet = FormulaSheet;
  info.GetSheet = [&references](uint16_t SheetRef) { return references.GetSheet(SheetRef); };
  info.SetSheet = [&references](uint16_t Sheet) { return static_cast<int32_t>(references.SetSheet(Sheet)); };
  return info;
}

void TGxWorkbook::ArrangeOthers(int32_t SheetNo, int32_t aRowPos, int32_t aRowCount, int32_t aColPos,
                                int32_t aColCount) {
  for (int32_t j = 0; j < SheetCount(); ++j)
    if (j != SheetNo && IsWorksheet(j))
      GetWorkSheet(j).Cells().CellList().ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount,
                                                                  SheetInfoFor(SheetNo, j));
  const TSheetInfo info = SheetInfoFor(SheetNo, -1);
  TNameRecordList& names = FGlobals.Names();
  for (int32_t i = 0; i < names.Count(); ++i)
    names.Items(i)->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, info);
}

void TGxWorkbook::InsertAndCopyRowsAndCols(int32_t SheetNo, int32_t FirstRow, int32_t LastRow, int32_t DestRow,
                                           int32_t aRowCount, int32_t FirstCol, int32_t LastCol, int32_t DestCol,
                                           int32_t aColCount) {
  if (aRowCount > 0 && !IsValidBlockCopy(FirstRow, LastRow, DestRow, aRowCount, SheetLastRow))
    RaiseXls(msg::InvalidInsertAndCopyRowsArguments);
  if (aColCount > 0 && !IsValidBlockCopy(FirstCol, LastCol, DestCol, aColCount, SheetLastCol))
    RaiseXls(msg::InvalidInsertAndCopyRowsArguments);
  if (SheetNo < 0 || SheetNo >= SheetCount()) RaiseXls(msg::InvalidSheetNumber, {SheetNo, 0, SheetCount() - 1});
  TWorkSheet& sheet = GetWorkSheet(SheetNo);
  const TSheetInfo info = SheetInfoFor(SheetNo, SheetNo);
  const int32_t rowsInserted = aRowCount > 0 ? aRowCount * (LastRow - FirstRow + 1) : 0;
  const int32_t colsInserted = aColCount > 0 ? aColCount * (LastCol - FirstCol + 1) : 0;
  if (aRowCount > 0) {
    sheet.Cells().InsertAndCopyRows(FirstRow, LastRow, DestRow, aRowCount, info);
    sheet.Ranges().InsertAndCopyRowsOrCols(FirstRow, LastRow, DestRow, aRowCount, info, false);
  }
  if (aColCount > 0) {
    sheet.Cells().InsertAndCopyCols(FirstCol, LastCol, DestCol, aColCount, info);
    sheet.Ranges().InsertAndCopyRowsOrCols(FirstCol, LastCol, DestCol, aColCount, info, true);
  }
  ArrangeOthers(SheetNo, DestRow, rowsInserted, DestCol, colsInserted);
}

void TGxWorkbook::DeleteRowsAndCols(int32_t SheetNo, uint16_t aRow, uint16_t aRowCount, uint16_t aCol,
                                    uint16_t aColCount) {
  if (SheetNo < 0 || SheetNo >= SheetCount()) RaiseXls(msg::InvalidSheetNumber, {SheetNo, 0, SheetCount() - 1});
  TWorkSheet& sheet = GetWorkSheet(SheetNo);
  const TSheetInfo info = SheetInfoFor(SheetNo, SheetNo);
  if (aRowCount != 0) {
    sheet.Cells().DeleteRows(aRow, aRowCount, info);
    sheet.Ranges().DeleteRowsOrCols(aRow, aRowCount, info, false);
  }
  if (aColCount != 0) {
    sheet.Cells().DeleteCols(aCol, aColCount, info);
    sheet.Ranges().DeleteRowsOrCols(aCol, aColCount, info, true);
  }
  ArrangeOthers(SheetNo, aRow, -aRowCount, aCol, -aColCount);
}

}  // namespace qm::gridxls
