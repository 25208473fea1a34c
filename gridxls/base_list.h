// TBaseList: the engine's owning list. It frees an object when the object
// is removed, replaced or the list is destroyed; an entry may be empty.
// An index outside the list raises "List index out of bounds".
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gridxls/xls_messages.h"

namespace qm::gridxls {

template <class T>
class TBaseList {
 public:
  virtual ~TBaseList() = default;

  int32_t Count() const { return static_cast<int32_t>(fItems.size()); }
  // The object at Index, or none for an empty entry.
  T* Item(int32_t Index) const { return fItems[CheckedIndex(Index)].get(); }

 protected:
  int32_t AddItem(std::unique_ptr<T> aItem) {
    fItems.push_back(std::move(aItem));
    return Count() - 1;
  }
  void InsertItem(int32_t Index, std::unique_ptr<T> aItem) {
    if (Index < 0 || Index > Count()) RaiseXls(msg::ListIndexOutOfBounds, {int64_t{Index}});
    fItems.insert(fItems.begin() + Index, std::move(aItem));
  }
  // The object at Index leaves the list, which no longer owns it.
  std::unique_ptr<T> ExtractItem(int32_t Index) {
    std::unique_ptr<T> item = std::move(fItems[CheckedIndex(Index)]);
    fItems.erase(fItems.begin() + Index);
    return item;
  }
  void ReplaceItem(int32_t Index, std::unique_ptr<T> aItem) { fItems[CheckedIndex(Index)] = std::move(aItem); }
  std::vector<std::unique_ptr<T>>& Entries() { return fItems; }
  const std::vector<std::unique_ptr<T>>& Entries() const { return fItems; }

 private:
  std::size_t CheckedIndex(int32_t Index) const {
    if (Index < 0 || Index >= Count()) RaiseXls(msg::ListIndexOutOfBounds, {int64_t{Index}});
    return static_cast<std::size_t>(Index);
  }

  std::vector<std::unique_ptr<T>> fItems;
};

}  // namespace qm::gridxls
