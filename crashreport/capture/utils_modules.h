// The process and its loaded modules as the library names them. A module
// handle is the load address of a loaded object (the executable or a shared
// library), 0 for none; the library's own module is the one this code is
// linked into.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::crashreport {

using TModuleHandle = uintptr_t;

// Full path of the running executable.
std::string ApplicationFileName();
// Full path of the loaded object at that handle; empty when there is none.
std::string GetModuleFileNameLong(TModuleHandle module);
bool ModuleHasFileName(TModuleHandle module);

// The module this copy of the library runs in, and its file.
TModuleHandle LibraryModuleHandle();
std::string LibraryModuleFileName();

// The handle of the loaded object whose file name (or full path) is name;
// 0 for an empty or unknown name.
TModuleHandle ModuleHandleOfName(std::string_view name);

// The command line, arguments joined by blanks.
std::string GetCommandLineAnsi();
uint32_t CurrentProcessID();

// Whether the host is the development environment; never on this system.
bool RunningInIDE();

// The two signature values of the library's embedded data.
bool IsLibraryDataSignature(uint32_t value);

}  // namespace qm::crashreport
