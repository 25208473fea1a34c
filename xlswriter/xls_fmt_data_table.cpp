// The by-value store of the font and cell-format tables.
#include "xlswriter/xls_fmt_data_table.h"

#include "xlswriter/xls_error.h"

namespace qm::xlswriter {

void TVirtualDataTable::Clear() {
  FItems.clear();
  FFirstIndex.clear();
}

const std::string& TVirtualDataTable::GetItem(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Index);
  return FItems[static_cast<size_t>(Index)];
}

int TVirtualDataTable::AddItem(std::string_view AItem) {
  const int found = FindItem(AItem);
  return found >= 0 ? found : AddItemWithDuplicates(AItem);
}

int TVirtualDataTable::AddItemWithDuplicates(std::string_view AItem) {
  FItems.emplace_back(AItem);
  const int index = Count() - 1;
  FFirstIndex.try_emplace(FItems.back(), index);
  return index;
}

int TVirtualDataTable::FindItem(std::string_view AItem) const {
  const auto found = FFirstIndex.find(std::string(AItem));
  return found == FFirstIndex.end() ? -1 : found->second;
}

int TVirtualDataTable::ChangeItem(std::string_view AOldItem, std::string_view AItem) {
  return AOldItem != AItem ? AddItem(AItem) : FindItem(AOldItem);
}

}  // namespace qm::xlswriter
