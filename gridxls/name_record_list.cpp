// The defined names following their sheets as sheets come and go.
#include "gridxls/name_record_list.h"

namespace qm::gridxls {

// Keeps each sheet's names in step with the sheets by walking the whole list. A negative count
// stands for removal, which DeleteSheets uses after it has dropped the names of the lost sheets.
void TNameRecordList::InsertSheets(int32_t BeforeSheet, int32_t SheetCount) {
  for (int32_t i = 0; i < Count(); ++i) Items(i)->ArrangeInsertSheets(BeforeSheet, SheetCount);
}

std::vector<int32_t> TNameRecordList::DeleteSheets(int32_t SheetIndex, int32_t SheetCount) {
  std::vector<int32_t> deleted;
  for (int32_t i = 0; i < Count(); ++i) {
    const int32_t sheet = Items(i)->RangeSheet();
    if (sheet >= SheetIndex && sheet < SheetIndex + SheetCount) deleted.push_back(i + 1);
  }
  // Goes from the back so that the positions still to be deleted stay valid.
  for (auto number = deleted.rbegin(); number != deleted.rend(); ++number) Delete(*number - 1);
  // Must follow the deletions: with sheets 2 and 3 gone, a name of sheet 5 moves to 3.
  InsertSheets(SheetIndex, -SheetCount);
  if (!deleted.empty())
    for (int32_t i = 0; i < Count(); ++i) Items(i)->ArrangeDeletedNames(deleted);
  return deleted;
}

void TNameRecordList::CopySheetNames(const TSheetInfo& SheetInfo) {
  // The count is fixed beforehand because copies are added to the same list.
  const int32_t existing = Count();
  for (int32_t i = 0; i < existing; ++i) {
    if (Items(i)->RangeSheet() != SheetInfo.FormulaSheet) continue;
    std::unique_ptr<TBaseRecord> copy = Items(i)->CopyTo();
    static_cast<TNameRecord&>(*copy).ArrangeCopySheet(SheetInfo);
    Add(std::move(copy));
  }
}

}  // namespace qm::gridxls
