// A code address turned into one call-stack row. Three tiers are asked in
// order and the first that answers wins: the module's embedded debug tables
// (libdata_lookup.h), its other debug data (debuginfo_source.h), and its
// exported functions (debuginfo_exports.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "crashreport/capture/debuginfo_row.h"
#include "crashreport/capture/debuginfo_source.h"
#include "crashreport/capture/libdata_lookup.h"

namespace qm::crashreport {

// What the lookup needs of the registered module that holds an address.
struct TCLAddressModule {
  TCrashModuleInfo* ModuleInfo = nullptr;  // copied into the row
  TModuleHandle Handle = 0;
  // The embedded debug tables; null when the module has none.
  const TCLModuleDebugTables* EmbeddedTables = nullptr;
  // The module's other debug data; null when it has none (yet).
  const TCLDebugInfoSource* OtherDebugData = nullptr;
  // The name of the exported function that holds the address, found under
  // the function list's lock; false when the module exports none there.
  std::function<bool(uintptr_t Addr, std::string& Name)> ExportedFunctionAt;
};

// Fills the row for Addr; `module` is null for an address outside every
// registered module. The raise address itself (ErrorLine) is always shown
// as a source-code row.
void FillDebugInfoForAddress(uintptr_t Addr, uint32_t ThreadID, TCrashDebugInfo& Row, bool RunningThread,
                             bool ErrorLine, const TCLAddressModule* module,
                             const TCLLibraryUnitFilter& filter = {});

// The first tier: the embedded tables. False when they do not hold Addr.
bool LookupModuleDebugData(uintptr_t Addr, TCrashDebugInfo& Row, const TCLAddressModule& module,
                           const TCLLibraryUnitFilter& filter);

// The second tier: answers only when the other debug data gives a
// procedure name for Addr. A row in one of the library's own units is
// answered at module level, as the first tier answers it.
bool LookupOtherDebugData(uintptr_t Addr, TCrashDebugInfo& Row, const TCLAddressModule& module,
                          const TCLLibraryUnitFilter& filter = {});

}  // namespace qm::crashreport
