// The location lookup over the registered modules (RegisteredModules): the
// row of a code address, the lazy loading of outside debug data, and the
// registration hooks through which modules get their debug data.
#pragma once

#include <cstdint>

#include "crashreport/capture/debuginfo_lookup.h"
#include "crashreport/capture/lists_modules.h"

namespace qm::crashreport {

// Fills the row for Addr from the module that holds it (registered on first
// use). The library's own units stay at module level unless an internal
// error is being reported.
void FillDebugInfoForAddress(uintptr_t Addr, uint32_t ThreadID, TCrashDebugInfo& Row, bool RunningThread,
                             bool ErrorLine);

// FillDebugInfoForAddress for a listed instruction (thread 0, not an error
// line); when only the module is known and the module has no outside debug
// data yet, that data is looked for once and the lookup repeated.
void LookupWithOtherDebugData(uintptr_t Addr, TCrashDebugInfo& Row);

// The outside debug data of a module: a map file, TD32 data, a JDBG block or
// its own DWARF data; null when none is valid.
std::shared_ptr<TCLDebugInfoSource> FindOtherDebugData(const TCrashModuleInfo& Module);

// Gives module registration its readers of library data and outside debug
// data (ModuleRegistrationHooks). Start-up calls it once.
void InstallDebugDataRegistrationHooks();

}  // namespace qm::crashreport
