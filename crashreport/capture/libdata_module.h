// The library data of registered modules: found in the module's file (its
// "CLDATA" section, else a trailer), loaded into the module's entry at
// registration, and the symbol table of the library's own module.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "crashreport/capture/lists_modules.h"

namespace qm::crashreport {

// Where a module's code section begins, counted from the module's base.
inline constexpr uintptr_t kCodeSectionStart = 0x1000;

bool HasLibraryData(TModuleHandle Module);
// The data's version word as stored (600-602 are not normalised); 0 without data.
uint16_t LibraryDataVersion(TModuleHandle Module);
// Library data of this library's version or later.
bool HasCurrentLibraryData(TModuleHandle Module);

// Where the password of a module's enciphered debug names comes from: first
// the module itself (its exported password event), then the program's own
// password handlers. Neither is asked for the library's own module, whose
// password is empty. The events layer sets them; each runs where it must
// run (the raising thread) and answers "" when it has no password.
struct TLibraryPasswordRequests {
  std::function<std::string(const TCrashModuleInfo& Module)> ModuleRequest;
  std::function<std::string(const TCrashModuleInfo& Module)> LocalRequest;
};
TLibraryPasswordRequests& LibraryPasswordRequests();

// Fills CrashVersion, CompilationDate, the options, DebugInformation and the
// password facts of the entry from its module's library data; false when the
// module has none or it cannot be read (the entry is then left for the
// registration's fall-back). A quick registration reads the options only.
// A module other than the library's own then takes the options its own copy
// of the library published.
bool LoadModuleLibraryData(TCrashModuleInfo& Module);

// The address recorded under the identifier in the symbol table of the
// library's own module; 0 when absent.
uintptr_t FindLibrarySymbol(uint8_t Identifier);

}  // namespace qm::crashreport
