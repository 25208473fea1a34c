// The defined names following their sheets as sheets come and go.
#include "gridxls/name_record_list.h"

namespace qm::gridxls {

void TNameRecordList::InsertSheets(int32_t BeforeSheet, int32_t SheetCount) {
  for (int32_t i = 0; i < Count(); ++i) Items(i)->ArrangeInsertSheets(BeforeSheet, SheetCount);
}

void TNameRecordList::DeleteSheets(int32_t SheetIndex, int32_t SheetCount) {
  for (int32_t i = Count() - 1; i >= 0; --i) {
    const int32_t sheet = Items(i)->RangeSheet();
    if (sheet >= SheetIndex && sheet < SheetIndex + SheetCount) Delete(i);
  }
  InsertSheets(SheetIndex, -SheetCount);
}

void TNameRecordList::CopySheetNames(const TSheetInfo& SheetInfo) {
  const int32_t existing = Count();
  for (int32_t i = 0; i < existing; ++i) {
    if (Items(i)->RangeSheet() != SheetInfo.FormulaSheet) continue;
    std::unique_ptr<TBaseRecord> copy = Items(i)->CopyTo();
    static_cast<TNameRecord&>(*copy).ArrangeCopySheet(SheetInfo);
    Add(std::move(copy));
  }
}

}  // namespace qm::gridxls
