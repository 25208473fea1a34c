// Zapping (taking deleted and joined rows out of the list for good, or
// until the zap is undone) and random reduction.
//
// A zapped row that is joined elsewhere stays alive in the list's keeping,
// since its head still lists it. A zapped row of its own is freed, or held by
// the zap's undo action while the zap is in effect. A freed head takes the
// forms kept for it along.
#include <unordered_map>

#include "datamodel/base_data_class.h"
#include "platform/rt/globals.h"
#include "platform/rt/random.h"

namespace qm::datamodel {

namespace {

bool IsZappable(const TQMBaseListObject* e) {
  return e && e->PrivateObjExists() && (e->PrivateObj()->Deleted() || e->PrivateObj()->JoinedElsewhere());
}

bool IsJoinedElsewhereEntry(const TQMBaseListObject& e) {
  return e.PrivateObjExists() && e.PrivateObj()->JoinedElsewhere();
}

}  // namespace

bool TQMBaseDataClass::Zap(bool with_undo) {
  SetListBusy(true);
  int32_t& lifetimezaps = StoredListInfo.data.lifetimezaps;
  const int32_t zaps_before = lifetimezaps;
  TZapHolderList holder;
  std::vector<std::unique_ptr<TQMBaseListObject>> to_free;
  for (int32_t i = 0; i < Count(); ++i) {
    platform::MyYieldProcess();
    if (!IsZappable(GetItem(i))) continue;
    ++lifetimezaps;
    std::unique_ptr<TQMBaseListObject> entry = PutItem(i, nullptr);
    if (with_undo) holder.entries.push_back(entry.get());
    if (IsJoinedElsewhereEntry(*entry))
      KeepJoinedOnly(std::move(entry));
    else if (with_undo)
      holder.owned.push_back(std::move(entry));
    else
      to_free.push_back(std::move(entry));
  }
  Pack();
  for (const std::unique_ptr<TQMBaseListObject>& head : to_free)
    if (head->PrivateObjExists())
      for (const TQMBaseListObject* member : head->PrivateObj()->joinlist) TakeJoinedOnly(member);
  to_free.clear();
  const bool zapped = lifetimezaps > zaps_before;
  if (zapped) {
    SetModified(true);
    if (with_undo)
      UndoList.InsertOne(TUndoActions::a_zapping, std::move(holder));
    else
      ForgetActions();
    // The list is still busy, so this runs only the sort hooks.
    DoASort(-1, 0, Count() - 1, false);
  }
  SetListBusy(false);
  return zapped;
}

bool TQMBaseDataClass::UnzapEntries(TZapHolderList& holder) {
  SetListBusy(true);
  std::unordered_map<const TQMBaseListObject*, std::unique_ptr<TQMBaseListObject>> owned;
  for (std::unique_ptr<TQMBaseListObject>& entry : holder.owned) owned.emplace(entry.get(), std::move(entry));
  holder.owned.clear();
  for (TQMBaseListObject* e : holder.entries) {
    platform::MyYieldProcess();
    std::unique_ptr<TQMBaseListObject> entry;
    if (const auto it = owned.find(e); it != owned.end()) entry = std::move(it->second);
    // A form that an unjoin has shown as a row since is a row already.
    if (!entry) entry = TakeJoinedOnly(e);
    if (!entry) continue;
    Add(std::move(entry));
    --StoredListInfo.data.lifetimezaps;
  }
  SetListBusy(false);
  DoASort(-1, 0, Count() - 1, false);
  return true;
}

bool TQMBaseDataClass::RezapEntries(TZapHolderList& holder) {
  SetListBusy(true);
  int32_t& lifetimezaps = StoredListInfo.data.lifetimezaps;
  const int32_t zaps_before = lifetimezaps;
  std::unordered_map<const TQMBaseListObject*, int32_t> row_of;
  for (int32_t i = Count() - 1; i >= 0; --i) row_of[GetItem(i)] = i;  // the first row holding an entry wins
  for (TQMBaseListObject* e : holder.entries) {
    platform::MyYieldProcess();
    const auto row = row_of.find(e);
    if (row == row_of.end() || !CurrentList[row->second]) continue;
    std::unique_ptr<TQMBaseListObject> entry = std::move(CurrentList[row->second]);
    ++lifetimezaps;
    if (IsJoinedElsewhereEntry(*entry))
      KeepJoinedOnly(std::move(entry));
    else
      holder.owned.push_back(std::move(entry));
  }
  Pack();
  SetListBusy(false);
  DoASort(-1, 0, Count() - 1, false);
  return lifetimezaps > zaps_before;
}

// Rows are drawn without replacement among the candidates, so the loop ends
// even when fewer rows may go than the reduction asks for. Rows taking part
// in a join stay, since freeing them would leave a head pointing at nothing.
// The run's generator is seeded from the clock at start-up.
void TQMBaseDataClass::RandomReduceTo(int32_t n) {
  if (n <= 0 || n >= Count()) return;
  SetListBusy(true);
  SetModified(true);
  std::vector<int32_t> candidates;
  for (int32_t i = 0; i < Count(); ++i) {
    const uint8_t flags = EntryFlags(i);
    if (GetItem(i) && CanDelete(i) && !(flags & (ef_joined_elsewhere | ef_has_joined))) candidates.push_back(i);
  }
  int32_t remaining = Count();
  while (remaining > n && !candidates.empty()) {
    platform::MyYieldProcess();
    const int32_t k = platform::RandomInt(static_cast<int32_t>(candidates.size()));
    PutItem(candidates[k], nullptr);
    candidates[k] = candidates.back();
    candidates.pop_back();
    --remaining;
  }
  Pack();
  ForgetActions();
  DoASort(-1, 0, Count() - 1, false);
  SetListBusy(false);
}

// Entries freed for good may be named by recorded actions, and the rows
// every action names have moved: none of them can be undone or redone.
void TQMBaseDataClass::ForgetActions() { UndoList.Clear(); }

}  // namespace qm::datamodel
