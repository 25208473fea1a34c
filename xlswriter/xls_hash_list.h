// Hashed lists: items in order of addition, found by key through a hash
// table of their positions.
//
// THashedList owns its items. Removal renumbers every stored position, so it
// is meant for rare use. THashedStringList keeps 8-bit strings (equal strings
// are all kept; a lookup finds the first).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "xlswriter/xls_error.h"
#include "xlswriter/xls_hash_table.h"
#include "xlswriter/xls_lists.h"

namespace qm::xlswriter {

template <typename T>
class THashedList {
 public:
  using TItemGetKeyProc = std::function<std::string(const T& Item)>;

  // A size of 0 throws Exception("Bad hash table size !").
  THashedList(uint32_t AHTableSize, TItemGetKeyProc AOnItemKey)
      : FOnItemKey(std::move(AOnItemKey)),
        FHashTable(AHTableSize, [this](const int32_t& Index) {
          return FOnItemKey(*FList[static_cast<size_t>(Index)]);
        }) {}
  // The hash table's callback refers to this list.
  THashedList(const THashedList&) = delete;
  THashedList& operator=(const THashedList&) = delete;

  // Appends AItem (never null) and files its position; returns the item.
  T* Add(std::unique_ptr<T> AItem) {
    if (!AItem) throw std::invalid_argument("THashedList::Add of no item");
    FList.push_back(std::move(AItem));
    FHashTable.Add(Count() - 1);
    return FList.back().get();
  }

  // The first added item whose key is Key, or nullptr.
  T* ItemByKey(std::string_view Key) const {
    const int32_t index = IndexByKey(Key);
    return index < 0 ? nullptr : FList[static_cast<size_t>(index)].get();
  }
  // Its position, or -1.
  int32_t IndexByKey(std::string_view Key) const {
    const int32_t* index = FHashTable.ItemByKey(Key);
    return index == nullptr ? -1 : *index;
  }

  // Removes and frees the item of Key when there is one; the items after it
  // move one position down.
  void RemoveItemByKey(std::string_view Key) {
    const int32_t removed = IndexByKey(Key);
    if (removed < 0) return;
    FHashTable.RemoveItem(removed);
    FList.erase(FList.begin() + removed);
    FHashTable.ForEachItem([removed](int32_t& index) {
      if (index > removed) --index;
    });
  }

  // The item at Index was filed under AOldKey and now has another key.
  void ItemKeyChanged(int32_t Index, std::string_view AOldKey) {
    GetItem(Index);  // checks the position
    FHashTable.RemoveItemUnderKey(AOldKey, Index);
    FHashTable.Add(Index);
  }

  int32_t Count() const { return static_cast<int32_t>(FList.size()); }
  // Throws EListError outside 0..Count-1.
  T* GetItem(int32_t Index) const {
    if (Index < 0 || Index >= Count()) throw EListError(Index);
    return FList[static_cast<size_t>(Index)].get();
  }

 private:
  TItemGetKeyProc FOnItemKey;
  std::vector<std::unique_ptr<T>> FList;
  TCustomHashTable<int32_t> FHashTable;
};

class THashedStringList {
 public:
  // A size of 0 throws Exception("Bad hash table size !").
  explicit THashedStringList(uint32_t AHTableSize);
  THashedStringList(const THashedStringList&) = delete;
  THashedStringList& operator=(const THashedStringList&) = delete;

  void Clear();
  // Appends AItem and files its position.
  void Add(std::string_view AItem);
  // The position of the first added string equal to Key, or -1.
  int32_t IndexByKey(std::string_view Key) const;
  // That string, or empty.
  std::string ItemByKey(std::string_view Key) const;
  int32_t Count() const { return FList.Count(); }
  // Throws EListError outside 0..Count-1.
  const std::string& GetString(int32_t Index) const { return FList.GetString(Index); }

 private:
  TAnsiStringList FList;
  TCustomHashTable<int32_t> FHashTable;
};

}  // namespace qm::xlswriter
