// The outline levels of a worksheet's rows and columns. A level lives in
// the row's ROW record or the column's format; the GUTS record carries the
// deepest levels, so that readers size the outline gutters, and is brought
// up to date with every change.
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

 private:
  // The GUTS record, made before DEFAULTROWHEIGHT (or at the end of the
  // records before the cells) when the sheet has none.
  TGutsRecord& Guts();
  void RecalcGuts();

  TWorkSheet& FSheet;
};

}  // namespace qm::gridxls
