// The by-value store of the font and cell-format tables.
#include "xlswriter/xls_fmt_data_table.h"

namespace qm::xlswriter {

namespace {
constexpr uint32_t kFormatTableBuckets = 16383;
}

TVirtualDataTable::TVirtualDataTable() : FDataTable(kFormatTableBuckets) {}

int TVirtualDataTable::AddItem(std::string_view AItem) {
  // Looking up first keeps one index per distinct value as long as entries come in through here.
  const int found = FindItem(AItem);
  return found >= 0 ? found : AddItemWithDuplicates(AItem);
}

int TVirtualDataTable::AddItemWithDuplicates(std::string_view AItem) {
  FDataTable.Add(AItem);
  return Count() - 1;
}

int TVirtualDataTable::ChangeItem(std::string_view AOldItem, std::string_view AItem) {
  // The old entry is never overwritten or removed. With equal arguments nothing is added, so the
  // result is -1 if the item was never stored.
  return AOldItem != AItem ? AddItem(AItem) : FindItem(AOldItem);
}

}  // namespace qm::xlswriter
