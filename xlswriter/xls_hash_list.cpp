// The hashed list of 8-bit strings.
#include "xlswriter/xls_hash_list.h"

namespace qm::xlswriter {

// Strings live in FList, and FHashTable files only their positions, reading each key back from
// FList through a callback that holds this list's address.
THashedStringList::THashedStringList(uint32_t AHTableSize)
    : FHashTable(AHTableSize,
                 [this](const int32_t& Index) { return FList.GetString(Index); }) {}

void THashedStringList::Clear() {
  FHashTable.ClearBuckets();
  FList.Clear();
}

void THashedStringList::Add(std::string_view AItem) {
  FList.Add(AItem);
  // Must follow the append: filing the position hashes the string already stored there.
  FHashTable.Add(FList.Count() - 1);
}

int32_t THashedStringList::IndexByKey(std::string_view Key) const {
  const int32_t* index = FHashTable.ItemByKey(Key);
  return index == nullptr ? -1 : *index;
}

std::string THashedStringList::ItemByKey(std::string_view Key) const {
  const int32_t index = IndexByKey(Key);
  return index < 0 ? std::string() : FList.GetString(index);
}

}  // namespace qm::xlswriter
