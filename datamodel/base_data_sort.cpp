// Three-level sorting of a list in place. Compare routines compare one entry
// with a base value the list stores before each partition (the pivot's key),
// so a tool's routines stay small. Level 0 orders the whole range; each later
// level orders only the runs that are equal on every level above it, inside
// the range asked for.
#include <algorithm>

#include "datamodel/base_data_class.h"
#include "platform/rt/format.h"
#include "platform/rt/globals.h"
#include "platform/rt/resources.h"

namespace qm::datamodel {

namespace {

// Ranges above this many entries show which level is being sorted.
constexpr int32_t kSortMessageThreshold = 5000;

// Marks the list busy for one sort and always clears the mark again, also
// when a compare routine throws, so that grids do not stay blank.
class TBusyScope {
public:
  explicit TBusyScope(TQMBaseDataClass& list) : fList(list) { fList.SetListBusy(true); }
  ~TBusyScope() { fList.SetListBusy(false); }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

private:
  TQMBaseDataClass& fList;
};

}  // namespace

void TQMBaseDataClass::DoASort(int32_t ACol, int32_t start, int32_t finish, bool with_undo) {
  BeforeSort();
  // A busy list, or one without a main routine, keeps its order and
  // everything it knows about it.
  if (!ListBusy() && LevelRoutine(0) != nullptr) {
    TWorkBaseSortInfoRec record{LastSortSettings, SortSettings, start, finish};
    const bool whole_list = start <= 0 && finish >= Count() - 1;
    // Until the sort has finished, finds must not trust the order.
    SortSettings.sort_is_alph_ascending = false;
    SortRangeAllLevels(start, finish);
    SortSettings.sort_is_alph_ascending =
        SortSettings.main_sort_is_alphabetical && SortSettings.ascending_orders[0] && whole_list;
    LastSortSettings = SortSettings;
    if (with_undo) {
      record.newsettings = SortSettings;
      UndoList.InsertOne(TUndoActions::a_sorting, TWorkBaseSortInfo(record));
    }
    if (ACol >= 0) GridHeadings().SetMainSortColumn(ACol, SortSettings.ascending_orders[0]);
  }
  AfterSort();
}

void TQMBaseDataClass::DoAlphabeticalAscendingSort() {
  EnsureAlphabeticalAscendingSort();
  DoASort(-1, 0, Count() - 1, false);
  AfterSort();
}

void TQMBaseDataClass::ClearSorts() { SortSettings = TSortSettings{}; }

void TQMBaseDataClass::SetMainSortAlphabetical(bool Value) {
  SortSettings.knows_whether_alph_ascending = true;
  SortSettings.main_sort_is_alphabetical = Value;
}

bool TQMBaseDataClass::GetASortAscends(TSortLevel level) const { return SortSettings.ascending_orders.at(level); }

void TQMBaseDataClass::SetASortAscends(TSortLevel level, bool value) { SortSettings.ascending_orders.at(level) = value; }

void TQMBaseDataClass::ToggleASortAscends(TSortLevel level) {
  SortSettings.ascending_orders.at(level) = !SortSettings.ascending_orders.at(level);
}

int32_t TQMBaseDataClass::GetThreeWaySortItemIndex(TSortLevel level) const {
  return SortSettings.ThreeWaysortItemIndexes.at(level);
}

void TQMBaseDataClass::SetThreeWaySortItemIndex(TSortLevel level, int32_t value) {
  SortSettings.ThreeWaysortItemIndexes.at(level) = value;
}

void TQMBaseDataClass::SetSortLevelsAvailable(TSortLevel value) {
  SortSettings.SortLevelsAvailable = std::min<TSortLevel>(value, kSortLevels - 1);
}

int32_t TQMBaseDataClass::TopIdenticallySorted(TSortLevel t) {
  const TQMBaseListSortCompare& routine = SortSettings.mainsorts.at(t);
  if (!routine) return -1;
  if (Count() == 0) return -1;
  FSortStage = t;
  compare_ID_base = 0;
  SetBase(GetItem(0), t);
  int32_t last = 0;
  for (int32_t i = 1; i < Count(); ++i) {
    compare_ID_with = i;
    if (routine(GetItem(i)) != 0) break;
    last = i;
  }
  return last;
}

void TQMBaseDataClass::SetPrivateBase(TQMBaseListObject* p, TSortLevel level) {
  fPrivateSortData.at(level) = p ? p->PrivateObj() : nullptr;
}

// ---- The algorithm ----------------------------------------------------------

void TQMBaseDataClass::SortRangeAllLevels(int32_t start, int32_t finish) {
  TBusyScope busy(*this);
  fSort_start = start;
  fSort_Finish = finish;
  start = std::max(start, 0);
  finish = std::min(finish, Count() - 1);
  if (start >= finish) return;
  SetModified(true);
  for (TSortLevel level = 0; level < kSortLevels && level <= SortSettings.SortLevelsAvailable; ++level) {
    compare_ID_base = start;
    FSortStage = level;
    if (finish - start > kSortMessageThreshold)
      ProgressMessage(platform::Format(u"%s : %d", {platform::ResourceText("_QMSort"), int64_t{level + 1}}));
    const bool applied = level == 0 ? SortRangeAtLevel(start, finish, 0) : SortRunsAtLevel(level, start, finish);
    // A level without a routine ends the sort: later levels would order
    // runs this level never formed.
    if (!applied) return;
  }
}

const TQMBaseListSortCompare* TQMBaseDataClass::LevelRoutine(TSortLevel level) const {
  const TQMBaseListSortCompare& routine =
      SortSettings.SortIsPrivate[level] ? SortSettings.privatesorts[level] : SortSettings.mainsorts[level];
  return routine ? &routine : nullptr;
}

void TQMBaseDataClass::SetLevelBase(int32_t index, TSortLevel level) {
  FSortStage = level;
  compare_ID_base = index;
  if (SortSettings.SortIsPrivate[level])
    SetPrivateBase(GetItem(index), level);
  else
    SetBase(GetItem(index), level);
}

bool TQMBaseDataClass::SortRangeAtLevel(int32_t a, int32_t b, TSortLevel level) {
  const TQMBaseListSortCompare* routine = LevelRoutine(level);
  if (routine == nullptr) return false;
  FSortStage = level;
  if (!SortSettings.SortIsPrivate[level] && SortedByKnownOrder(a, b, level)) return true;
  QuickSortRange(a, b, *routine);
  return true;
}

// Whether the entry at index equals the entry at compare_ID_base on every
// level above level, by the routines those levels were sorted with.
bool TQMBaseDataClass::SameOnLevelsAbove(int32_t index, TSortLevel level) {
  const int32_t first = compare_ID_base;
  for (TSortLevel above = 0; above < level; ++above) {
    SetLevelBase(first, above);
    compare_ID_with = index;
    if ((*LevelRoutine(above))(GetItem(index)) != 0) return false;
  }
  return true;
}

bool TQMBaseDataClass::SortRunsAtLevel(TSortLevel level, int32_t start, int32_t finish) {
  if (LevelRoutine(level) == nullptr) return false;
  int32_t first = start;
  while (first < finish) {
    int32_t last = first;
    while (last < finish) {
      compare_ID_base = first;
      if (!SameOnLevelsAbove(last + 1, level)) break;
      ++last;
    }
    if (last > first) SortRangeAtLevel(first, last, level);
    first = last + 1;
    platform::MyYieldProcess();
  }
  return true;
}

void TQMBaseDataClass::QuickSortRange(int32_t lo, int32_t hi, const TQMBaseListSortCompare& routine) {
  const TSortLevel level = FSortStage;
  const bool ascending = SortSettings.ascending_orders[level];
  // Negative before the base in ascending order, positive in descending.
  auto before = [&](int32_t index) {
    compare_ID_with = index;
    const int32_t r = routine(GetItem(index));
    return ascending ? r < 0 : r > 0;
  };
  auto after = [&](int32_t index) {
    compare_ID_with = index;
    const int32_t r = routine(GetItem(index));
    return ascending ? r > 0 : r < 0;
  };
  while (lo < hi) {
    platform::MyYieldProcess();
    int32_t i = lo;
    int32_t j = hi;
    SetLevelBase(static_cast<int32_t>((static_cast<uint32_t>(lo) + static_cast<uint32_t>(hi)) / 2), level);
    do {
      platform::MyYieldProcess();
      // The bounds keep an inconsistent routine from walking off the range.
      while (i < hi && before(i)) ++i;
      while (j > lo && after(j)) --j;
      if (i <= j) {
        std::swap(CurrentList[i], CurrentList[j]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (i % kPercentStep == 0 && Count() > 0)
      ProgressPercent(static_cast<int32_t>(int64_t{i} * 100 / Count()));
    // The smaller side recurses, so the depth stays logarithmic.
    if (j - lo < hi - i) {
      if (lo < j) QuickSortRange(lo, j, routine);
      lo = i;
    } else {
      if (i < hi) QuickSortRange(i, hi, routine);
      hi = j;
    }
  }
}

}  // namespace qm::datamodel
