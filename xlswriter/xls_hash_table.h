// TCustomHashTable: items filed in buckets by the CRC-32 of their 8-bit key.
//
// A bucket keeps its items in order of addition, so a lookup finds the
// earliest item with an equal key. Buckets are made when first needed and
// held sparsely, so that a large table size costs nothing until items come.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "xlswriter/crc32.h"
#include "xlswriter/xls_error.h"

namespace qm::xlswriter {

template <typename TItem>
class TCustomHashTable {
 public:
  // Gives the key of an item (its bytes are compared exactly).
  using TItemGetKeyProc = std::function<std::string(const TItem& Item)>;

  // A size of 0 throws Exception("Bad hash table size !").
  TCustomHashTable(uint32_t AHTableSize, TItemGetKeyProc AOnItemKey)
      : FHTableSize(AHTableSize), FOnGetKey(std::move(AOnItemKey)) {
    if (FHTableSize == 0) throw Exception("Bad hash table size !");
  }

  // The first item, in order of addition, whose key equals Key; nullptr when
  // there is none. Found() tells the result of the last lookup.
  const TItem* ItemByKey(std::string_view Key) const {
    FFound = false;
    const auto bucket = FHBuckets.find(HashOf(Key));
    if (bucket == FHBuckets.end()) return nullptr;
    for (const TItem& item : bucket->second) {
      if (GetItemKey(item) == Key) {
        FFound = true;
        return &item;
      }
    }
    return nullptr;
  }
  bool Found() const { return FFound; }

  // The callback's key; empty when no callback is assigned.
  std::string GetItemKey(const TItem& Item) const {
    return FOnGetKey ? FOnGetKey(Item) : std::string();
  }

  void Add(const TItem& Item) { FHBuckets[HashOf(GetItemKey(Item))].push_back(Item); }

  void RemoveItem(const TItem& Item) { RemoveItemUnderKey(GetItemKey(Item), Item); }
  // Removes Item from the bucket of Key when it is there (for an item whose
  // key has changed since it was added).
  void RemoveItemUnderKey(std::string_view Key, const TItem& Item) {
    const auto bucket = FHBuckets.find(HashOf(Key));
    if (bucket == FHBuckets.end()) return;
    auto& items = bucket->second;
    for (auto it = items.begin(); it != items.end(); ++it) {
      if (*it == Item) {
        items.erase(it);
        break;
      }
    }
    if (items.empty()) FHBuckets.erase(bucket);
  }

  void ClearBuckets() { FHBuckets.clear(); }

  // CRC-32 of the key from 0x0FFFFFFF, without inversion, modulo the size.
  uint32_t HashOf(std::string_view Key) const {
    return CRC32Update(0x0FFFFFFFu, Key) % FHTableSize;
  }

  uint32_t TableSize() const { return FHTableSize; }

  // Calls Visit(TItem&) on every stored item, bucket by bucket.
  template <typename TVisit>
  void ForEachItem(TVisit Visit) {
    for (auto& [hash, items] : FHBuckets) {
      for (TItem& item : items) Visit(item);
    }
  }

 private:
  std::unordered_map<uint32_t, std::vector<TItem>> FHBuckets;
  uint32_t FHTableSize;
  TItemGetKeyProc FOnGetKey;
  mutable bool FFound = false;
};

template <typename TItem>
using THashTable = TCustomHashTable<TItem>;

}  // namespace qm::xlswriter
