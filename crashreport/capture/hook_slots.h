// Slot patches: one pointer in a table of pointers (a method table) is
// replaced by a hook's, and recorded so that it can be put back. A hook is
// reported in place only when its slot was written. A table that the
// dynamic linker made read-only after relocating it is writable only while
// its slot is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace qm::crashreport {

struct THookedMethod {
  void** Table = nullptr;
  void* Previous = nullptr;  // what the slot held before the hook
  int32_t Index = 0;         // in pointers from the table's start
};

void* GetSlotValue(void* const* Table, int32_t Index);

// Whether a slot lies inside the image of a loaded module (where method
// tables are): the patchable slots of this process.
bool SlotInLoadedModule(void* const* Slot);

class THookedMethodsList {
 public:
  // IsPatchableSlot tells whether a slot lies where patches may be written
  // (inside a loaded module's image).
  explicit THookedMethodsList(std::function<bool(void* const* Slot)> IsPatchableSlot);
  // Puts every recorded slot back, the latest hook first.
  ~THookedMethodsList();
  THookedMethodsList(const THookedMethodsList&) = delete;
  THookedMethodsList& operator=(const THookedMethodsList&) = delete;

  // Writes NewPointer into the slot and returns what it held. When the slot
  // already holds NewPointer, returns what it held before that hook (or
  // NewPointer when there is no record of one). Null, recording nothing,
  // when the slot may not be written.
  void* HookMethodSlot(void** Table, int32_t Index, void* NewPointer);

  // Puts back what the latest hook of the slot replaced; false when the slot
  // has no recorded hook.
  bool UnhookMethodSlot(void** Table, int32_t Index);

  // Puts every recorded slot back, the latest hook first.
  void RemoveAll();

  size_t Count() const;

 private:
  bool WriteMethodSlot(void** Table, int32_t Index, void* Pointer);
  // The latest record for the slot; fItems.end() when none.
  std::vector<THookedMethod>::iterator LatestHook(void** Table, int32_t Index);

  std::function<bool(void* const* Slot)> fIsPatchableSlot;
  mutable std::mutex fLock;
  std::vector<THookedMethod> fItems;
};

}  // namespace qm::crashreport
