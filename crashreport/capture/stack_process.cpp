// The process's own answers for stack scans: its memory, the location
// lookup over the register of modules, and module names from the loader.

#include "crashreport/capture/debuginfo_libraryunits.h"
#include "crashreport/capture/debuginfo_lookup.h"
#include "crashreport/capture/debuginfo_source.h"
#include "crashreport/capture/stack_scan.h"
#include "crashreport/capture/sysinfo_modulelist.h"
#include "crashreport/capture/utils_modules.h"

namespace qm::crashreport {
namespace {

// The exported function whose code holds Addr, read under the list's lock.
bool ExportedFunctionOf(const TCrashFunctionsList& functions, uintptr_t Addr, std::string& Name) {
  TListLockScope lock(functions);
  const TCrashFunctionInfo* function = functions.GetItem(functions.IndexOfAddress(Addr));
  // The size test is needed as well as the null test: the entry found may begin below Addr and end
  // before it.
  if (function == nullptr || Addr - function->Addr > function->Size) return false;
  Name = function->Name;
  return true;
}

// Finds the registered module first, since its debug data and exports feed the lookup. An address
// in no registered module still gets a row, filled with a null module and no filter.
void FillFromRegisteredModules(uintptr_t Addr, uint32_t ThreadID, TCrashDebugInfo& Row, bool RunningThread,
                               bool ErrorLine, bool NameLibraryUnits) {
  TCrashModuleInfo* entry = FindModuleInfoAt(Addr);
  if (entry == nullptr) {
    FillDebugInfoForAddress(Addr, ThreadID, Row, RunningThread, ErrorLine, nullptr);
    return;
  }
  TCLAddressModule module;
  module.ModuleInfo = entry;
  module.Handle = entry->Handle;
  module.OtherDebugData = entry->OtherDebugData.get();
  // The callback captures a bare pointer to the entry's list, so it must not run once the entry is
  // gone. Without a list it stays empty.
  if (entry->FunctionsList)
    module.ExportedFunctionAt = [functions = entry->FunctionsList.get()](uintptr_t address, std::string& name) {
      return ExportedFunctionOf(*functions, address, name);
    };
  TCLLibraryUnitFilter filter = CurrentLibraryUnitFilter();
  // The request can only widen the filter: true names library units whatever the current setting,
  // false leaves the setting as it is.
  filter.ShowLibraryUnits = filter.ShowLibraryUnits || NameLibraryUnits;
  FillDebugInfoForAddress(Addr, ThreadID, Row, RunningThread, ErrorLine, &module, filter);
}

bool LoadedModuleOf(uintptr_t Addr, TModuleHandle& Handle, std::string& FileName) {
  Handle = ModuleHandleOfAddress(Addr);
  if (Handle == 0) return false;
  FileName = GetModuleFileNameLong(Handle);
  return true;
}

}  // namespace

const TStackScanServices& ProcessStackScanServices() {
  // Built once, on the first call, so InIDE keeps the answer given then. The static lifetime lets
  // callers hold the reference, as TStackRowAdder does.
  static const TStackScanServices services{&ProcessStackMemory(), FillFromRegisteredModules, LoadedModuleOf,
                                           RunningInIDE()};
  return services;
}

}  // namespace qm::crashreport
