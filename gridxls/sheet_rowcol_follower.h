// What a list of a worksheet that keeps cell positions of its own (notes,
// hyperlinks, the drawing's anchors) does when the sheet's rows and
// columns change, so that each keeps pointing at the cells it was on. The
// worksheet moves its cells, merged cells and page breaks itself and then
// tells every follower, with the same arguments and the same sheet context.
#pragma once

#include <cstdint>

#include "gridxls/sheet_info.h"

namespace qm::gridxls {

class TSheetRowColFollower {
 public:
  virtual ~TSheetRowColFollower() = default;

  // aRowCount copies of rows FirstRow..LastRow inserted at DestRow (none
  // when aRowCount is 0), then aColCount copies of columns
  // FirstCol..LastCol at DestCol.
  virtual void InsertAndCopyRowsAndCols(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aRowCount,
                                        int32_t FirstCol, int32_t LastCol, int32_t DestCol, int32_t aColCount,
                                        const TSheetInfo& SheetInfo) = 0;
  // Rows aRow..aRow + aRowCount - 1 and columns aCol..aCol + aColCount - 1
  // deleted: what lies on them goes, what lies after them moves back.
  virtual void DeleteRowsAndCols(int32_t aRow, int32_t aRowCount, int32_t aCol, int32_t aColCount,
                                 const TSheetInfo& SheetInfo) = 0;
  // Rows or columns changed on sheet SheetInfo.InsSheet, another sheet:
  // only references into that sheet move.
  virtual void ArrangeInsertRowsAndCols(int32_t InsRowPos, int32_t InsRowCount, int32_t InsColPos,
                                        int32_t InsColCount, const TSheetInfo& SheetInfo) = 0;
};

}  // namespace qm::gridxls
