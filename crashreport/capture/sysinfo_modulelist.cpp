// Lookups and the refresh of the module register. The register's lock is
// re-entrant, so registrations run inside the lookups' critical sections.
#include "crashreport/capture/sysinfo_modulelist.h"

#include "crashreport/capture/lists_runtime.h"

namespace qm::crashreport {
namespace {

// Looks up, registers and refreshes entries of the module register, working under its lock and
// doing nothing when the register does not exist. RefreshModulesList holds this scope while it
// adds entries, and FindModuleInfo reads the same flag: while it is set, an entry of unknown type
// is returned as it stands, otherwise it is replaced by a full one.
class TQuickRegistrationScope {
public:
  TQuickRegistrationScope() { QuickModuleRegistration = true; }
  ~TQuickRegistrationScope() { QuickModuleRegistration = false; }
};

TCrashModuleInfo* RegisterAndReturn(TCrashModulesList& list, TModuleHandle module) {
  // Relies on a successful registration appending its entry, so the last item is the new one; the
  // caller must hold the list's lock.
  return RegisterModuleByHandle(list, module) ? list.GetItem(list.Count() - 1) : nullptr;
}

}  // namespace

TCrashModuleInfo* FindModuleInfo(TModuleHandle module) {
  TCrashModulesList* list = RegisteredModules.get();
  if (module == 0 || !list) return nullptr;
  TListLockScope lock(*list);
  const int index = list->IndexOfHandle(module);
  if (index < 0) return RegisterAndReturn(*list, module);
  TCrashModuleInfo* found = list->GetItem(index);
  if (found->ModuleType != TCrashModuleType::mtUnknown || QuickModuleRegistration) return found;
  // The old entry goes first so the module is not listed twice; if registering then fails, it
  // stays unlisted and the result is nullptr.
  list->Delete(index);
  return RegisterAndReturn(*list, module);
}

TCrashModuleInfo* FindModuleInfoAt(uintptr_t address) {
  return FindModuleInfo(ModuleHandleOfAddress(address));
}

void RefreshModulesList() {
  TCrashModulesList* list = RegisteredModules.get();
  if (!list) return;
  TListLockScope lock(*list);
  list->DeleteIf([](const TCrashModuleInfo& entry) { return !ModuleHasFileName(entry.Handle); });
  TQuickRegistrationScope quick;
  for (TModuleHandle module : LoadedModuleHandles())
    if (list->IndexOfHandle(module) < 0) RegisterModuleByHandle(*list, module);
  list->SortByHandle();
}

void NoteProgramVersionInRegister() {
  TCrashModulesList* list = RegisteredModules.get();
  if (!list) return;
  TListLockScope lock(*list);
  const int index = list->IndexOfHandle(MainModuleHandle());
  if (index >= 0) list->GetItem(index)->Version = ApplicationVersion();
}

}  // namespace qm::crashreport
