// The workbook-wide tables a sheet's item stores reach, and the stores of
// one sheet over them: what the cell, row and column tests work on.
#pragma once

#include "xlswriter/xls_format.h"
#include "xlswriter/xls_item_stores.h"
#include "xlswriter/xls_range.h"

namespace qm::xlswriter::testing {

struct TCellsTestWorkbook {
  TVirtualFontTable Fonts;
  TVirtualXFTable XFs;
  TFormatStrings FormatStrings;
  TXLPalette Palette;
  TCommonWorkbookCellData Common{&Fonts, &XFs, &FormatStrings, &Palette, TXLSProcessingState::psNothing};
  // Ranges without a sheet: their rectangles follow moved lines, but they
  // cannot merge cells.
  TRanges Ranges{nullptr};
  TSheetItemStores Sheet{&Common, &Ranges};

  TCells& Cells() { return Sheet.Cells(); }
  TRows& Rows() { return Sheet.Rows(); }
  TColumns& Columns() { return Sheet.Columns(); }
  int32_t DefaultXF() const { return XFs.DefaultIndex(); }
};

}  // namespace qm::xlswriter::testing
