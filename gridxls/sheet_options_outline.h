// The outline levels of a worksheet's rows and columns. A level lives in
// the row's ROW record or the column's format; the GUTS record carries the
// deepest levels, so that readers size the outline gutters. A change only
// marks the GUTS: it is worked out once, when the sheet is saved, from the
// rows and columns the sheet has then (setting a level on each of many
// rows would otherwise walk every row for each one, and rows deleted since
// would still count).
#pragma once

#include <cstdint>

#include "gridxls/sheet_sections.h"

namespace qm::gridxls {

class TSheetOutline {
 public:
  explicit TSheetOutline(TWorkSheet& aSheet) : FSheet(aSheet) {}

  // 0 for a column without a format.
  int32_t GetColOutlineLevel(int32_t aCol);
  // Gives a column without a format one (XF 15, default width) first.
  void SetColOutlineLevel(int32_t aCol, int32_t Level);
  // 0 for a row without a ROW record.
  int32_t GetRowOutlineLevel(int32_t aRow);
  // Gives a row without a ROW record one first.
  void SetRowOutlineLevel(int32_t aRow, int32_t Level);
  // A marked GUTS takes the deepest levels of the rows and columns as they
  // are now, and loses its mark; an unmarked one is kept as it was read.
  void RecalcMarkedGuts();
  // Before aRowCount rows from aRow and aColCount columns from aCol are
  // deleted: when one of them stands at an outline level, the GUTS is
  // marked, so that a save after one made before this still sizes the
  // gutters from the rows and columns that are left.
  void NoteDeletion(int32_t aRow, int32_t aRowCount, int32_t aCol, int32_t aColCount);

 private:
  // Makes the GUTS record, before DEFAULTROWHEIGHT (or at the end of the
  // records before the cells) when the sheet has none, and marks it.
  void MarkGuts();

  TWorkSheet& FSheet;
};

}  // namespace qm::gridxls
