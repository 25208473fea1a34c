// Merging two result lists and removing duplicate rows.
#include <algorithm>

#include "datamodel/base_list.h"
#include "platform/rt/globals.h"

namespace qm::datamodel {

namespace {

bool KeepsItsOwnOrder(platform::list_type t) {
  return t == platform::list_type::KeyWordsDatabase || t == platform::list_type::Statistics;
}

// Whether two lists order their rows the same way at the main level. Compare
// routines cannot be compared, so their key numbers and kinds stand in.
bool SameMainOrder(const TSortSettings& a, const TSortSettings& b) {
  return a.ThreeWaysortItemIndexes[0] == b.ThreeWaysortItemIndexes[0] &&
         a.main_sort_is_alphabetical == b.main_sort_is_alphabetical && a.ascending_orders[0] == b.ascending_orders[0];
}

}  // namespace

bool TQMBaseList::DonePreMergeChecks(TQMBaseList& Another) {
  SetCapacity(std::min<int64_t>(int64_t{Count()} + Another.Count(), kMaxCapacity));
  if (OperatingInUnicode() != Another.OperatingInUnicode()) {
    if (OperatingInUnicode())
      Another.ConvertToUnicode();
    else
      ConvertToUnicode();
  }
  if (!KeepsItsOwnOrder(ListType()) &&
      (!SortSettings.knows_whether_alph_ascending || !SameMainOrder(SortSettings, Another.SortSettings))) {
    DoAlphabeticalAscendingSort();
    Another.DoAlphabeticalAscendingSort();
  }
  return true;
}

// The entries kept for Another's heads move along with them.
bool TQMBaseList::MergeWith(TQMBaseList& Another) {
  if (&Another == this || !DonePreMergeChecks(Another)) return false;
  bool appended = false;
  for (int32_t i = 0; i < Another.Count(); ++i) {
    platform::MyYieldProcess();
    std::unique_ptr<TQMBaseListObject> entry = Another.PutItem(i, nullptr);
    if (!entry) continue;
    entry->SetParentAs(this);
    Add(std::move(entry));
    appended = true;
  }
  Another.Pack();
  // Appended rows break the order finds would halve.
  if (appended) SortSettings.sort_is_alph_ascending = false;
  TakeJoinedOnlyFrom(Another);
  MarcacoesExistentes += Another.MarcacoesExistentes;
  Another.MarcacoesExistentes = 0;
  SetModified(true);
  return true;
}

// Rows already deleted are neither compared nor counted again; the
// duplicates found are deleted as one action, up to where the stop level
// ended the search.
int32_t TQMBaseList::RemoveDuplicates(const TProgressPercent& AProgress) {
  SetListBusy(true);
  const int32_t n = Count();
  const bool unicode = OperatingInUnicode();
  std::vector<bool> deleted(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) deleted[i] = IsDeleted(i);
  platform::TQMLongintList duplicates;
  for (int32_t a = 0; a < n && platform::panic_mode == 0; ++a) {
    if (deleted[a]) continue;
    platform::MyYieldProcess();
    if (AProgress && n / 100 > 0 && a % (n / 100) == 0) AProgress(PercentOf(a, n), true);
    const TQMBaseListObject& base = *GetItem(a);
    for (int32_t i = a + 1; i < n && platform::panic_mode == 0; ++i) {
      if (AProgress && i % 256 == 0) AProgress(PercentOf(n - i, n), false);
      if (deleted[i] || !GetItem(i)->Duplicates(base, unicode)) continue;
      deleted[i] = true;
      duplicates.AddOne(i);
    }
  }
  const int32_t found = duplicates.Count();
  if (found > 0) DeleteARange(std::move(duplicates), true, true);
  SetListBusy(false);
  return found;
}

}  // namespace qm::datamodel
