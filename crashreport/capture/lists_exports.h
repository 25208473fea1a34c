// The exported functions of a loaded module, read from the dynamic symbol
// table of its file.
#pragma once

#include "crashreport/capture/lists_functions.h"
#include "crashreport/capture/utils_modules.h"

namespace qm::crashreport {

// Fills list with the module's defined exported functions and variables,
// at their addresses in this process, sorted by address. True when at least
// one was added. Any unreadable or inconsistent part of the file stops the
// reading without harm.
bool LoadExportedFunctions(TModuleHandle module, TCrashFunctionsList* list);

}  // namespace qm::crashreport
