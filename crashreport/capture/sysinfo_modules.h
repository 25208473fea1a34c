// Facts about the modules loaded in the process. A module handle is the
// address where the loader mapped the object (its lowest segment), as
// utils_modules.h defines it; the executable is the main module and every
// shared object counts as a library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "crashreport/capture/utils_modules.h"

namespace qm::crashreport {

enum class TCrashModuleType : uint8_t {
  mtUnknown,
  mtMainModule,
  mtRuntimePackage,  // a package of the program's own runtime; never produced on Linux
  mtOSLibrary,
};

// The module whose image holds the address; 0 when none does.
TModuleHandle ModuleHandleOfAddress(uintptr_t address);
// Every module loaded now, the executable first.
std::vector<TModuleHandle> LoadedModuleHandles();
// The executable's handle.
TModuleHandle MainModuleHandle();

// Whether the module is a shared library rather than the executable, read
// from its ELF header in memory; false when the header cannot be read.
bool IsModuleDLL(TModuleHandle module);
// mtMainModule, mtOSLibrary, or mtUnknown when the header cannot be read.
TCrashModuleType GetModuleType(TModuleHandle module);

// Whether the file is the running program's own executable, whatever path
// names it.
bool IsApplicationFile(const std::string& fileName);

struct TFileVersionTexts {
  std::string Description;
  std::string Version;
};
// Object files carry no version resource: the description stays empty. The
// program's own executable has the version its build gave (see
// SetProgramBuild) in four parts; a shared object's version is the numeric
// suffix of the name of the file its name leads to, in four parts
// ("libz.so.1", a link to "libz.so.1.2.13", gives "1.2.13.0"). A version of
// zeros only, or none, is empty.
TFileVersionTexts GetFileVersionTexts(const std::string& fileName);
// A version of fewer than four numbers with ".0" added up to four
// ("1.0.0" gives "1.0.0.0"); any other text unchanged.
std::string FourPartVersion(const std::string& version);

// The program's version and the time it was built (UTC, days since
// 30 December 1899; 0 when not known), as its build gives them: an
// executable carries no version resource. Setting them also gives the
// executable's registered module its version.
struct TProgramBuild {
  std::string Version;
  double CompilationDate = 0;
};
void SetProgramBuild(TProgramBuild build);
const TProgramBuild& ProgramBuild();

// The executable's file version: the version its build gave, in four parts.
std::string ApplicationVersion();

// Size of the file, 0 when there is none.
uint64_t FileSizeOf(const std::string& fileName);
// Removes the file whatever its permission bits; on failure returns false
// with errno as the removal left it.
bool DeleteFileForced(const std::string& fileName);

// The address of a code offset given by debug data (offsets count from the
// first page after the image's start).
uintptr_t ModuleCodeAddress(TModuleHandle module, uintptr_t offset);

uint32_t GetParentProcessID();

}  // namespace qm::crashreport
