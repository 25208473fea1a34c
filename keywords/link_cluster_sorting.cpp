// The sorts the link and cluster lists share; see link_cluster_sorting.h.
#include "keywords/link_cluster_sorting.h"

#include "platform/text/custom_sort.h"

namespace qm::keywords {

int32_t TKWWordKeyedList::CompareKeyWords(datamodel::TQMBaseListObject* item) const {
  const int32_t r = comparefunct(LCID(), KeyWordOf(item), base_compare_pointer);
  // Only the main level's direction counts. In a descending list a typed search sees -1 as 1,
  // while an ordinary sort gets the plain result.
  return r != 0 && typed_search && !GetASortAscends(0) ? -r : r;
}

int32_t TKWWordKeyedList::CompareCustomKeys(datamodel::TQMBaseListObject* item) const {
  // The base string must already be a key made by CustomSortKey, as both sides have to be
  // normalised alike. The item's key is worked out afresh at every comparison.
  return CustomCompareFunct(CustomSortKey(KeyWordOf(item)), base_compare_widestring);
}

std::u16string TKWWordKeyedList::CustomSortKey(const datamodel::TStoredWord& w) const {
  return platform::NormalisedLineForCustomSort(datamodel::TQMBaseListObject::DataPointerToString(w, Codepage),
                                               CustomSortStringList, LCID());
}

void TKWWordKeyedList::InstallLevel(datamodel::TSortLevel level, datamodel::TQMBaseListSortCompare routine,
                                    bool ascending) {
  SortSettings.mainsorts[level] = std::move(routine);
  // Passing false keeps the level's present direction, so a caller wanting descending order must
  // set it separately.
  if (ascending) SetASortAscends(level, true);
  SetSortLevelsAvailable(level);
}

}  // namespace qm::keywords
