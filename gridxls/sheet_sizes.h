// The sizes, hidden state and formats of one worksheet's columns and rows.
// A column lives in its COLINFO entry, a row in its ROW record; a column or
// row without one reads the sheet's default size, not hidden and no
// format (-1). Setting a format also gives every stored cell of that
// column or row the format. Writers raise "Invalid Column (%d)" or
// "Invalid Row (%d)" outside the sheet, and the property range message for
// a size the records cannot hold.
#pragma once

#include <cstdint>

#include "gridxls/sheet_sections.h"

namespace qm::gridxls {

class TSheetSizes {
 public:
  explicit TSheetSizes(TWorkSheet& aSheet) : FSheet(aSheet) {}

  // Widths in 1/256 of a character; 0 for a hidden column with HiddenIsZero.
  int32_t GetColWidth(int32_t aCol, bool HiddenIsZero = false);
  void SetColWidth(int32_t aCol, int32_t Value);
  bool GetColHidden(int32_t aCol);
  // Showing a column of width 0 gives it the default width.
  void SetColHidden(int32_t aCol, bool Value);
  int32_t GetColFormat(int32_t aCol);
  void SetColFormat(int32_t aCol, int32_t XF);

  // Heights in twips; 0 for a hidden row with HiddenIsZero.
  int32_t GetRowHeight(int32_t aRow, bool HiddenIsZero = false);
  void SetRowHeight(int32_t aRow, int32_t Value);
  bool GetRowHidden(int32_t aRow);
  void SetRowHidden(int32_t aRow, bool Value);
  int32_t GetRowFormat(int32_t aRow);
  void SetRowFormat(int32_t aRow, int32_t XF);

 private:
  // The column's entry, or none.
  TColInfo* Column(int32_t aCol);
  // The column's entry, made with these fields when missing.
  TColInfo& MakeColumn(int32_t aCol, uint16_t Width, uint16_t XF, uint16_t Options);
  // The row's ROW record, or none.
  TRowRecord* Row(int32_t aRow);
  // The row's ROW record, made when missing.
  TRowRecord& MakeRow(int32_t aRow);

  TWorkSheet& FSheet;
};

}  // namespace qm::gridxls
