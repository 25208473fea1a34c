// TSheetItemStores: the three item stores of one sheet, made together
// because each reaches the others: a new cell takes the formats of its row
// and column, and a format set on a row or column reaches that line's
// cells. The sheet owns one and reaches its stores through it.
#pragma once

#include "xlswriter/xls_cells.h"
#include "xlswriter/xls_columns.h"
#include "xlswriter/xls_rows.h"

namespace qm::xlswriter {

struct TCommonWorkbookCellData;

class TSheetItemStores {
public:
  explicit TSheetItemStores(TCommonWorkbookCellData* ACommonWorkbookCellData);
  TSheetItemStores(const TSheetItemStores&) = delete;
  TSheetItemStores& operator=(const TSheetItemStores&) = delete;

  TCells& Cells() { return FCells; }
  const TCells& Cells() const { return FCells; }
  TRows& Rows() { return FRows; }
  const TRows& Rows() const { return FRows; }
  TColumns& Columns() { return FColumns; }
  const TColumns& Columns() const { return FColumns; }

private:
  TCells FCells;
  TRows FRows;
  TColumns FColumns;
};

}  // namespace qm::xlswriter
