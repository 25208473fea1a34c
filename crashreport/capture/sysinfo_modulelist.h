// Lookups in the register of modules (RegisteredModules): the entry of a
// module or of the module holding an address, registered on first use, and
// the refresh that brings the register in line with what is loaded now.
#pragma once

#include <cstdint>

#include "crashreport/capture/lists_modules.h"

namespace qm::crashreport {

// The module's entry, registering the module when it is not listed; an
// entry made by a quick registration is made again in full on its first use
// outside a refresh. nullptr for handle 0, when the register does not exist
// or the module cannot be registered.
TCrashModuleInfo* FindModuleInfo(TModuleHandle module);
TCrashModuleInfo* FindModuleInfoAt(uintptr_t address);

// Drops the entries of unloaded modules, quickly registers every loaded
// module not listed yet, and sorts the register by handle.
void RefreshModulesList();

// Gives the executable's entry, when registered, the version its build gave
// (SetProgramBuild calls it: start-up registers the executable before the
// program has said which build it is).
void NoteProgramVersionInRegister();

}  // namespace qm::crashreport
