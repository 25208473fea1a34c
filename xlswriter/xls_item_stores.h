// TSheetItemStores: the three item stores of one sheet, made together
// because each reaches the others: a new cell takes the formats of its row
// and column, a format set on a row or column reaches that line's cells,
// and moving lines moves their cells. The sheet owns one and reaches its
// stores through it; when the sheet hands over its ranges, moves and
// copies of cells and lines carry the merged ranges along.
#pragma once

#include "xlswriter/xls_cells.h"
#include "xlswriter/xls_columns.h"
#include "xlswriter/xls_rows.h"

namespace qm::xlswriter {

struct TCommonWorkbookCellData;
class TRanges;

class TSheetItemStores {
public:
  // ARanges, when given, are the sheet's ranges (owned by the sheet).
  explicit TSheetItemStores(TCommonWorkbookCellData* ACommonWorkbookCellData, TRanges* ARanges = nullptr);
  TSheetItemStores(const TSheetItemStores&) = delete;
  TSheetItemStores& operator=(const TSheetItemStores&) = delete;

  TCells& Cells() { return FCells; }
  const TCells& Cells() const { return FCells; }
  TRows& Rows() { return FRows; }
  const TRows& Rows() const { return FRows; }
  TColumns& Columns() { return FColumns; }
  const TColumns& Columns() const { return FColumns; }
  // The sheet's ranges, or nullptr when the sheet gave none.
  TRanges* Ranges() const { return FRanges; }

private:
  TRanges* FRanges;
  TCells FCells;
  TRows FRows;
  TColumns FColumns;
};

}  // namespace qm::xlswriter
