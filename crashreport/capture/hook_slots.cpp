// Hooking and unhooking pointer slots under the list's lock.
#include "crashreport/capture/hook_slots.h"

#include <dlfcn.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "crashreport/capture/hook_memory.h"

namespace qm::crashreport {

// Swaps single pointers in tables and records what each held, so that the changes can be undone
// one by one or all together. Writes go through the list's slot check and then
// WriteProtectedBytes, and a hook is recorded only once its write has succeeded. WriteMethodSlot
// and LatestHook take no lock themselves: their callers already hold fLock.
void* GetSlotValue(void* const* Table, int32_t Index) { return Table[Index]; }

bool SlotInLoadedModule(void* const* Slot) {
  Dl_info info{};
  return dladdr(Slot, &info) != 0 && info.dli_fbase != nullptr;
}

THookedMethodsList::THookedMethodsList(std::function<bool(void* const* Slot)> IsPatchableSlot)
    : fIsPatchableSlot(std::move(IsPatchableSlot)) {}

THookedMethodsList::~THookedMethodsList() { RemoveAll(); }

void THookedMethodsList::RemoveAll() {
  std::lock_guard lock(fLock);
  // Latest first, so that a slot hooked twice ends with its first value.
  for (auto item = fItems.rbegin(); item != fItems.rend(); ++item)
    WriteMethodSlot(item->Table, item->Index, item->Previous);
  fItems.clear();
}

void* THookedMethodsList::HookMethodSlot(void** Table, int32_t Index, void* NewPointer) {
  std::lock_guard lock(fLock);
  void* const current = GetSlotValue(Table, Index);
  // Without this, hooking twice with the same pointer would return the hook itself as the previous
  // value and add a second record.
  if (current == NewPointer) {
    const auto record = LatestHook(Table, Index);
    return record != fItems.end() ? record->Previous : current;
  }
  if (!WriteMethodSlot(Table, Index, NewPointer)) return nullptr;
  fItems.push_back(THookedMethod{Table, current, Index});
  return current;
}

bool THookedMethodsList::UnhookMethodSlot(void** Table, int32_t Index) {
  std::lock_guard lock(fLock);
  const auto record = LatestHook(Table, Index);
  if (record == fItems.end()) return false;
  WriteMethodSlot(Table, Index, record->Previous);
  // Older records of the slot stay: one that held A, hooked with B and then C, goes back to B here
  // and to A at the next call.
  fItems.erase(record);
  return true;
}

size_t THookedMethodsList::Count() const {
  std::lock_guard lock(fLock);
  return fItems.size();
}

bool THookedMethodsList::WriteMethodSlot(void** Table, int32_t Index, void* Pointer) {
  // Asked when putting a value back too; an empty function refuses every slot.
  if (!fIsPatchableSlot || !fIsPatchableSlot(Table + Index)) return false;
  return WriteProtectedBytes(Table + Index, &Pointer, sizeof Pointer);
}

std::vector<THookedMethod>::iterator THookedMethodsList::LatestHook(void** Table, int32_t Index) {
  const auto latest = std::find_if(fItems.rbegin(), fItems.rend(), [&](const THookedMethod& m) {
    return m.Table == Table && m.Index == Index;
  });
  // base() points one past the element the reverse iterator names, hence the step back.
  return latest == fItems.rend() ? fItems.end() : std::prev(latest.base());
}

}  // namespace qm::crashreport
