// TGxXLSFile: the stored cells of the active worksheet, row by row, with
// 1-based rows, columns and positions.
#include <algorithm>

#include "gridxls/cell_store.h"
#include "gridxls/xls_file.h"

namespace qm::gridxls {

// Reports which cells are stored, working on whichever worksheet is active at the call. The column
// queries first rule out rows without a row record through IsEmptyRow, then read the row's cell
// list through StoredRow, which sorts it on demand so that positions follow column order. Without
// a worksheet the results are null, 0 or empty.
TCellRecordList* TGxXLSFile::StoredRow(int32_t aRow) {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr || aRow < 1 || aRow > sheet->Cells().CellList().Count()) return nullptr;
  TCellRecordList* cells = sheet->Cells().CellList().Items(aRow - 1);
  if (cells != nullptr && !cells->Sorted) cells->Sort();
  return cells;
}

int32_t TGxXLSFile::MaxRow() {
  TWorkSheet* sheet = ActiveWorkSheet();
  return sheet == nullptr ? 0 : sheet->Cells().RowList().Count();
}

int32_t TGxXLSFile::MaxCol() {
  TWorkSheet* sheet = ActiveWorkSheet();
  if (sheet == nullptr) return 0;
  int32_t widest = 0;
  const TCellList& rows = sheet->Cells().CellList();
  for (int32_t row = 0; row < rows.Count(); ++row) {
    const TCellRecordList* cells = rows.Items(row);
    if (cells == nullptr) continue;
    // The lists may be unsorted here, so the last item need not be the rightmost; a 0-based column
    // 4 gives 5.
    for (int32_t i = 0; i < cells->Count(); ++i) widest = std::max<int32_t>(widest, cells->Items(i)->Column() + 1);
  }
  return widest;
}

bool TGxXLSFile::IsEmptyRow(int32_t aRow) {
  TWorkSheet* sheet = ActiveWorkSheet();
  // HasRow asks the row records, not the cells: a row with a record but no cells is not empty.
  return sheet == nullptr || aRow < 1 || aRow > sheet->Cells().CellList().Count() ||
         !sheet->Cells().RowList().HasRow(aRow - 1);
}

int32_t TGxXLSFile::ColIndexCount(int32_t Row) {
  if (IsEmptyRow(Row)) return 0;
  const TCellRecordList* cells = StoredRow(Row);
  return cells == nullptr ? 0 : cells->Count();
}

int32_t TGxXLSFile::ColByIndex(int32_t Row, int32_t ColIndex) {
  if (IsEmptyRow(Row)) return 0;
  const TCellRecordList* cells = StoredRow(Row);
  if (cells == nullptr || ColIndex < 1 || ColIndex > cells->Count()) return 0;
  return cells->Items(ColIndex - 1)->Column() + 1;
}

int32_t TGxXLSFile::ColIndex(int32_t Row, int32_t Col) {
  if (IsEmptyRow(Row)) return 0;
  TCellRecordList* cells = StoredRow(Row);
  if (cells == nullptr) return 0;
  int32_t index = 0;
  // Find's answer is dropped, so the result alone does not prove that Col is stored; ColByIndex
  // can confirm it.
  cells->Find(Col - 1, index);
  return index + 1;
}

}  // namespace qm::gridxls
