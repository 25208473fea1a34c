// The owning list behind the library's module, process and function
// registers: a vector of records guarded by a re-entrant lock. Records are
// handed out as pointers that stay valid while the caller holds Lock() or
// until the record is deleted; a deleted record is destroyed after the lock
// is released, so a record's destructor never runs under the list's lock.
#pragma once

#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace qm::crashreport {

template <typename TRecord>
class TLockedList {
public:
  TLockedList() = default;
  TLockedList(const TLockedList&) = delete;
  TLockedList& operator=(const TLockedList&) = delete;
  virtual ~TLockedList() { Clear(); }

  // A caller walking the list by index holds the lock around the walk.
  void Lock() const { FCS.lock(); }
  void Unlock() const { FCS.unlock(); }

  int Count() const {
    std::lock_guard lock(FCS);
    return static_cast<int>(FItems.size());
  }

  // The record at index, nullptr outside the list.
  TRecord* GetItem(int index) const {
    std::lock_guard lock(FCS);
    return index >= 0 && index < static_cast<int>(FItems.size()) ? FItems[index].get() : nullptr;
  }

  TRecord* Add(std::unique_ptr<TRecord> record) {
    std::lock_guard lock(FCS);
    FItems.push_back(std::move(record));
    return FItems.back().get();
  }

  void Delete(int index) {
    std::unique_ptr<TRecord> removed;
    {
      std::lock_guard lock(FCS);
      if (index < 0 || index >= static_cast<int>(FItems.size())) return;
      removed = std::move(FItems[index]);
      FItems.erase(FItems.begin() + index);
    }
  }

  void Clear() {
    std::vector<std::unique_ptr<TRecord>> removed;
    {
      std::lock_guard lock(FCS);
      removed.swap(FItems);
    }
  }

  // Deletes every record the predicate selects.
  template <typename TPredicate>
  void DeleteIf(TPredicate selected) {
    std::vector<std::unique_ptr<TRecord>> removed;
    {
      std::lock_guard lock(FCS);
      auto kept = std::stable_partition(FItems.begin(), FItems.end(),
                                        [&](const auto& record) { return !selected(*record); });
      std::move(kept, FItems.end(), std::back_inserter(removed));
      FItems.erase(kept, FItems.end());
    }
  }

  // Index of the first record the predicate selects; -1 when none.
  template <typename TPredicate>
  int IndexOf(TPredicate selected) const {
    std::lock_guard lock(FCS);
    for (std::size_t i = 0; i < FItems.size(); ++i)
      if (selected(*FItems[i])) return static_cast<int>(i);
    return -1;
  }

protected:
  // Orders the records by an unsigned key of each.
  template <typename TKey>
  void SortByKey(TKey key) {
    std::lock_guard lock(FCS);
    std::stable_sort(FItems.begin(), FItems.end(),
                     [&](const auto& a, const auto& b) { return key(*a) < key(*b); });
  }

  // Index of the last record whose key is at most value, in a list sorted by
  // that key; -1 when every key is above it.
  template <typename TKey, typename TValue>
  int IndexOfLastKeyAtMost(TKey key, TValue value) const {
    std::lock_guard lock(FCS);
    auto after = std::upper_bound(FItems.begin(), FItems.end(), value,
                                  [&](TValue v, const auto& record) { return v < key(*record); });
    return static_cast<int>(after - FItems.begin()) - 1;
  }

private:
  mutable std::recursive_mutex FCS;
  std::vector<std::unique_ptr<TRecord>> FItems;
};

// Holds a list's lock for the life of the scope, for walks by index.
template <typename TList>
class TListLockScope {
public:
  explicit TListLockScope(const TList& list) : fList(list) { fList.Lock(); }
  ~TListLockScope() { fList.Unlock(); }
  TListLockScope(const TListLockScope&) = delete;
  TListLockScope& operator=(const TListLockScope&) = delete;

private:
  const TList& fList;
};

}  // namespace qm::crashreport
