// A worksheet's automatic filter: the AUTOFILTERINFO record that gives its
// drop-down count, and the built-in filter-database name of the sheet that
// gives the filtered header row. The drop-down buttons are drawing objects
// and belong to the sheet's drawing.
#pragma once

#include <cstdint>

#include "gridxls/xls_types.h"

namespace qm::gridxls {

class TWorkSheet;

class TSheetAutoFilter {
 public:
  explicit TSheetAutoFilter(TWorkSheet& aSheet) : FSheet(aSheet) {}

  // A filter on row Row, columns Col1..Col2, of the sheet, which is sheet
  // SheetIndex of its workbook, with a drop-down button on each of those
  // cells; Col2 < Col1 removes the filter. Rows and
  // columns outside the sheet raise "Invalid Row (%d)" or "Invalid Column
  // (%d)".
  void SetAutoFilter(int32_t SheetIndex, int32_t Row, int32_t Col1, int32_t Col2);
  // Removes the filter's records and buttons; its name stays, as a
  // spreadsheet application leaves it.
  void RemoveAutoFilter();
  bool HasAutoFilter() const;
  // The filtered row and columns, all -1 without a filter.
  TXlsCellRange GetAutoFilterRange(int32_t SheetIndex) const;
  // Whether the cell lies in the filtered row and columns.
  bool HasAutoFilter(int32_t SheetIndex, int32_t Row, int32_t Col) const;

 private:
  TWorkSheet& FSheet;
};

}  // namespace qm::gridxls
