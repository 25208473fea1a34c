// TKWWordKeyedList: what the link list and the cluster list share in their
// sorts: each row has one text (a key word or a phrase) compared in the
// list's language, in the custom order when the list has custom sort
// strings, or by its category. Their percentage cells are coloured.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "keywords/entry_rows_list.h"

namespace qm::keywords {

class TKWWordKeyedList : public TKWEntryRowsList {
public:
  using TKWEntryRowsList::TKWEntryRowsList;

protected:
  bool ColoursPercentages() const override { return true; }

  // The row's text as the list stores it.
  virtual const datamodel::TStoredWord& KeyWordOf(datamodel::TQMBaseListObject* item) const = 0;

  // The item's text against the base word; turned round for a typed search
  // of a descending list.
  int32_t CompareKeyWords(datamodel::TQMBaseListObject* item) const;
  int32_t CompareCustomKeys(datamodel::TQMBaseListObject* item) const;
  // The text normalised for the custom order.
  std::u16string CustomSortKey(const datamodel::TStoredWord& w) const;
  bool HasCustomSorting() const { return !CustomSortStringList.empty(); }
  // With custom sort strings, every level that sorts by the row's text
  // (by_text in keys) sorts in the custom order (by_custom_order) instead.
  template <class TSortKey>
  void SortTextsInCustomOrder(std::array<TSortKey, datamodel::kSortLevels>& keys, TSortKey by_text,
                              TSortKey by_custom_order);
  // Installs routine at level, making the level available.
  void InstallLevel(datamodel::TSortLevel level, datamodel::TQMBaseListSortCompare routine, bool ascending);
};

template <class TSortKey>
void TKWWordKeyedList::SortTextsInCustomOrder(std::array<TSortKey, datamodel::kSortLevels>& keys, TSortKey by_text,
                                              TSortKey by_custom_order) {
  if (!HasCustomSorting()) return;
  for (datamodel::TSortLevel level = 0; level < datamodel::kSortLevels; ++level)
    if (keys[level] == by_text && SortSettings.mainsorts[level]) {
      keys[level] = by_custom_order;
      SortSettings.mainsorts[level] = [this](datamodel::TQMBaseListObject* item) { return CompareCustomKeys(item); };
    }
}

}  // namespace qm::keywords
