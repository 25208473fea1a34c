// Where a picture or comment box lies on a sheet, in screen pixels: the
// conversion between a box placed in pixels from a cell and the anchor the
// workbook stores (first and last cell, each with an offset in 1/1024 of
// the column's width and 1/255 of the row's height), through the sheet's
// row heights and column widths. Rows and columns are 1-based, as at the
// whole spreadsheet-file interface.
#pragma once

#include <cstdint>

#include "gridxls/escher_anchor.h"
#include "gridxls/file_values.h"

namespace qm::gridxls {

class TExcelFile;

// Pixel sizes are never rounded on the way. A row counts its own height,
// whether or not it has cells, and a row outside the sheet (row 0 above
// row 1) the default height; a hidden row keeps its height, a hidden
// column counts 0.
long double RowHeightInPixels(TExcelFile& File, int32_t Row);
long double ColumnWidthInPixels(TExcelFile& File, int32_t Col);

// The anchor of a box Width x Height pixels whose top-left corner lies
// OffsetX pixels right of and OffsetY pixels below the top-left corner of
// cell (Row, Col). A negative offset reaches back into the cells before; a
// box that would leave the sheet at the bottom or right is moved up or left,
// keeping its size in cells. Without a file raises "There is no open file".
TImageProperties AnchorFromPixels(TExcelFile* File, int32_t Row, int32_t Col, int32_t OffsetY, int32_t OffsetX,
                                  long double Height, long double Width);

// The size in pixels of the box an anchor covers (1-based cells, as
// GetPicture hands it out), each rounded to the nearest integer, halves to
// even.
void AnchorSizeInPixels(TExcelFile& File, const TClientAnchor& Anchor, int32_t& Width, int32_t& Height);

}  // namespace qm::gridxls
