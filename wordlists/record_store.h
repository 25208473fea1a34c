// TRecordStore: records that stay where they are while more are added (a
// word-list tree and its index point at them), kept in blocks of many.
// Emptying the store keeps its blocks for what comes next: a tree that
// reads one text after another allocates nothing once its blocks are
// there, where a deque of records of this size took a block for every two
// records and gave the blocks back at each emptying.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace qm::wordlists {

template <class T>
class TRecordStore {
public:
  TRecordStore() = default;
  ~TRecordStore() { clear(); }
  TRecordStore(const TRecordStore&) = delete;
  TRecordStore& operator=(const TRecordStore&) = delete;

  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (fSize == fBlocks.size() * kBlockRecords) fBlocks.push_back(std::make_unique_for_overwrite<TBlock>());
    T* at = Slot(fSize);
    std::construct_at(at, std::forward<Args>(args)...);
    ++fSize;
    return *at;
  }
  // Takes the blocks for `records` records at once: on the thread that
  // reserves, from the part of the heap that thread allocates from.
  void reserve(std::size_t records) {
    while (fBlocks.size() * kBlockRecords < records) fBlocks.push_back(std::make_unique_for_overwrite<TBlock>());
  }
  // Ends every record; the blocks stay.
  void clear() {
    for (std::size_t i = 0; i < fSize; ++i) std::destroy_at(Slot(i));
    fSize = 0;
  }
  // Ends every record and frees the blocks.
  void release() {
    clear();
    fBlocks.clear();
    fBlocks.shrink_to_fit();
  }
  std::size_t size() const { return fSize; }
  bool empty() const { return fSize == 0; }

  class iterator {
  public:
    iterator(TRecordStore* store, std::size_t at) : fStore(store), fAt(at) {}
    T& operator*() const { return *fStore->Slot(fAt); }
    iterator& operator++() {
      ++fAt;
      return *this;
    }
    bool operator!=(const iterator& other) const { return fAt != other.fAt; }

  private:
    TRecordStore* fStore;
    std::size_t fAt;
  };
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, fSize}; }

private:
  // Large enough that a run of many words allocates rarely, small enough
  // that a short text's tree holds little it does not use.
  static constexpr std::size_t kBlockRecords = 256;
  // Aligned to a cache line: a record of a line's size then takes one.
  static constexpr std::size_t kCacheLine = 64;
  struct alignas(std::max(alignof(T), kCacheLine)) TBlock {
    std::byte bytes[sizeof(T) * kBlockRecords];
  };
  T* Slot(std::size_t i) {
    return std::launder(reinterpret_cast<T*>(fBlocks[i / kBlockRecords]->bytes + sizeof(T) * (i % kBlockRecords)));
  }

  std::vector<std::unique_ptr<TBlock>> fBlocks;
  std::size_t fSize = 0;
};

}  // namespace qm::wordlists
