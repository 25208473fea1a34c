// The attributes of whole rows and columns of a worksheet: widths and
// heights, hidden flags and default formats. Columns keep theirs in the
// column formats (COLINFO), rows in their ROW records. Rows are 0 to
// 65535 and columns 0 to 255; anything outside raises "Invalid Row (%d)"
// or "Invalid Column (%d)".
#pragma once

#include <cstdint>

#include "gridxls/sheet_sections.h"

namespace qm::gridxls {

class TRowColAttributes {
 public:
  explicit TRowColAttributes(TWorkSheet& aSheet) : FSheet(aSheet) {}

  // In 1/256 of a character; the sheet's default without a column format,
  // and 0 for a hidden column when HiddenIsZero.
  int32_t GetColWidth(int32_t aCol, bool HiddenIsZero = false);
  void SetColWidth(int32_t aCol, int32_t Value);
  bool GetColHidden(int32_t aCol);
  // Unhiding a column of width 0 gives it the default width; a column
  // without a format is not given one to be unhidden.
  void SetColHidden(int32_t aCol, bool Value);
  // The column's XF, or -1 without a column format.
  int32_t GetColFormat(int32_t aCol);
  // Also gives the XF to every cell the column has.
  void SetColFormat(int32_t aCol, int32_t XF);

  // In twips; the sheet's default without a ROW record, and 0 for a hidden
  // row when HiddenIsZero.
  int32_t GetRowHeight(int32_t aRow, bool HiddenIsZero = false);
  void SetRowHeight(int32_t aRow, int32_t Value);
  bool GetRowHidden(int32_t aRow);
  void SetRowHidden(int32_t aRow, bool Value);
  // The row's XF, or -1 when the row carries no format.
  int32_t GetRowFormat(int32_t aRow);
  // Also gives the XF to every cell of the row.
  void SetRowFormat(int32_t aRow, int32_t XF);

 private:
  // The column's format, or none.
  TColInfo* ColInfo(int32_t aCol);
  // The column's format, made (options 0, XF 15) with the given width when
  // missing.
  TColInfo& MakeColInfo(int32_t aCol, int32_t Width);
  TRowRecord* RowOrNone(int32_t aRow);

  TWorkSheet& FSheet;
};

}  // namespace qm::gridxls
