// TSheetItemStores: the cell, row and column stores of one sheet.
#include "xlswriter/xls_item_stores.h"

namespace qm::xlswriter {

TSheetItemStores::TSheetItemStores(TCommonWorkbookCellData* ACommonWorkbookCellData, TRanges* ARanges)
    : FRanges(ARanges),
      FCells(this, ACommonWorkbookCellData),
      FRows(this, ACommonWorkbookCellData),
      FColumns(this, ACommonWorkbookCellData) {}

}  // namespace qm::xlswriter
