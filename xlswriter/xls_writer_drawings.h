// The drawing data of a save: every picture of every sheet and every
// comment box, placed on the cells they cover, for the drawing records of
// the globals and of each sheet.
//
// Places are cells plus offsets: a row offset in 1/256 of that row's
// height and a column offset in 1/1024 of that column's width, both from
// distances in pixels over the rows and columns as they are shown (hidden
// ones count 0).
#pragma once

#include <cstdint>

namespace qm::xlswriter {

class TMSOData;
class TSheet;
class TWorkbook;

// The height (width) in pixels a row (column) is shown with: 0 when hidden.
int32_t VisibleRowHeightPx(const TSheet& ASheet, int32_t ARow);
int32_t VisibleColumnWidthPx(const TSheet& ASheet, int32_t AColumn);

// A line reached by walking a distance in pixels from the top (left) edge
// of a start line, and the rest of the distance in the line's own unit
// (0..255 for rows, 0..1023 for columns). A distance that ends on a far
// edge ends at the next line's offset 0; the walk stops, at its largest
// offset, on the sheet's last line. A start outside the sheet throws
// EXLSError EXLS_BADROWCOL.
struct TWalkResult {
  int32_t Line = 0;
  int32_t Offset = 0;
};
TWalkResult WalkRows(const TSheet& ASheet, int32_t AStartRow, int32_t ADistancePx);
TWalkResult WalkColumns(const TSheet& ASheet, int32_t AStartColumn, int32_t ADistancePx);

// Registers the pictures, then the comment boxes, of every sheet in
// AData and numbers the shapes. Fonts the comments' rich texts need are
// added to the workbook's font table.
void PrepareDrawings(TWorkbook& AWorkbook, TMSOData& AData);

}  // namespace qm::xlswriter
