// Module facts from the dynamic loader (dladdr, dl_iterate_phdr) and the ELF
// header the loader mapped with each object, read without trusting memory.
#include "crashreport/capture/sysinfo_modules.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "crashreport/capture/safety_memory.h"
#include "crashreport/capture/sysinfo_modulelist.h"
#include "crashreport/capture/utils_paths.h"

namespace qm::crashreport {
namespace {

// Where the loader mapped the object's first page, which dladdr gives as
// the base of any address in it (ModuleHandleOfAddress); 0 when it has no
// loaded segment. Worked out from the segments: dladdr searches the
// object's exported symbols for the nearest one, thousands of them in the
// program.
TModuleHandle MappedStartOf(const dl_phdr_info& info) {
  const uintptr_t pageMask = ~(static_cast<uintptr_t>(getpagesize()) - 1);
  uintptr_t lowest = UINTPTR_MAX;
  for (int i = 0; i < info.dlpi_phnum; ++i)
    if (info.dlpi_phdr[i].p_type == PT_LOAD) lowest = std::min<uintptr_t>(lowest, info.dlpi_phdr[i].p_vaddr & pageMask);
  return lowest == UINTPTR_MAX ? 0 : info.dlpi_addr + lowest;
}

int CollectHandle(dl_phdr_info* info, size_t, void* data) {
  auto* handles = static_cast<std::vector<TModuleHandle>*>(data);
  if (const TModuleHandle handle = MappedStartOf(*info)) handles->push_back(handle);
  return 0;
}

// Stops at the first object with a handle.
int TakeFirstHandle(dl_phdr_info* info, size_t, void* data) {
  *static_cast<TModuleHandle*>(data) = MappedStartOf(*info);
  return *static_cast<TModuleHandle*>(data) != 0 ? 1 : 0;
}

// The ELF type (ET_EXEC, ET_DYN) of the image at the handle; 0 when no
// ELF header can be read there.
uint16_t ImageType(TModuleHandle module) {
  ElfW(Ehdr) header;
  if (module == 0 || !SafeRead(reinterpret_cast<const void*>(module), &header, sizeof header) ||
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
    return 0;
  return header.e_type;
}

bool IsVersionText(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos &&
         text.front() != '.' && text.back() != '.';
}

// The numbers a file version has: at most four.
constexpr int kVersionParts = 4;

// The dotted numbers a text begins with, at most four of them ("72.1.0" of
// "72.1.0", "2" of "2.1rc"); empty when it begins with none.
std::string LeadingVersionNumbers(const std::string& text) {
  std::string numbers;
  std::size_t start = 0;
  for (int part = 0; part < kVersionParts && start < text.size(); ++part) {
    const std::size_t dot = std::min(text.find('.', start), text.size());
    const std::string number = text.substr(start, dot - start);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) break;
    numbers += (numbers.empty() ? "" : ".") + number;
    start = dot + 1;
  }
  return numbers;
}

// A version that is all zeros says nothing: it is left empty.
std::string WithoutZeroVersion(const std::string& version) { return version == "0.0.0.0" ? std::string() : version; }

// The name of the file a module's name leads to: the loader names a shared
// object by its soname's link (libicui18n.so.72), while the file itself
// carries its whole version (libicui18n.so.72.1). The name itself when it
// leads nowhere.
std::string ResolvedFileName(const std::string& fileName) {
  std::error_code missing;
  const std::filesystem::path resolved = std::filesystem::canonical(fileName, missing);
  return ExtractFileName(missing ? fileName : resolved.string());
}

}  // namespace

TModuleHandle ModuleHandleOfAddress(uintptr_t address) {
  Dl_info info{};
  if (address == 0 || dladdr(reinterpret_cast<void*>(address), &info) == 0) return 0;
  return reinterpret_cast<TModuleHandle>(info.dli_fbase);
}

std::vector<TModuleHandle> LoadedModuleHandles() {
  std::vector<TModuleHandle> handles;
  dl_iterate_phdr(CollectHandle, &handles);
  return handles;
}

TModuleHandle MainModuleHandle() {
  // The program comes first.
  TModuleHandle first = 0;
  dl_iterate_phdr(TakeFirstHandle, &first);
  return first;
}

bool IsModuleDLL(TModuleHandle module) {
  const uint16_t type = ImageType(module);
  return type == ET_DYN && module != MainModuleHandle();
}

TCrashModuleType GetModuleType(TModuleHandle module) {
  const uint16_t type = ImageType(module);
  if (type != ET_EXEC && type != ET_DYN) return TCrashModuleType::mtUnknown;
  return module == MainModuleHandle() ? TCrashModuleType::mtMainModule
                                      : TCrashModuleType::mtOSLibrary;
}

std::string FourPartVersion(const std::string& version) {
  if (!IsVersionText(version)) return version;
  std::string parts = version;
  for (auto dots = std::count(version.begin(), version.end(), '.'); dots < kVersionParts - 1; ++dots) parts += ".0";
  return parts;
}

bool IsApplicationFile(const std::string& fileName) {
  std::error_code unknown;
  return !fileName.empty() && std::filesystem::equivalent(fileName, ApplicationFileName(), unknown);
}

TFileVersionTexts GetFileVersionTexts(const std::string& fileName) {
  TFileVersionTexts texts;
  if (fileName.empty()) return texts;
  if (IsApplicationFile(fileName)) {
    texts.Version = WithoutZeroVersion(FourPartVersion(ProgramBuild().Version));
    return texts;
  }
  const std::string name = ResolvedFileName(fileName);
  const auto suffix = name.find(".so.");
  if (suffix != std::string::npos)
    texts.Version = WithoutZeroVersion(FourPartVersion(LeadingVersionNumbers(name.substr(suffix + 4))));
  return texts;
}

namespace {
TProgramBuild& ProgramBuildValue() {
  static TProgramBuild build;
  return build;
}
}  // namespace

void SetProgramBuild(TProgramBuild build) {
  ProgramBuildValue() = std::move(build);
  NoteProgramVersionInRegister();
}

const TProgramBuild& ProgramBuild() { return ProgramBuildValue(); }

std::string ApplicationVersion() { return GetFileVersionTexts(ApplicationFileName()).Version; }

uint64_t FileSizeOf(const std::string& fileName) {
  struct stat facts {};
  return stat(fileName.c_str(), &facts) == 0 ? static_cast<uint64_t>(facts.st_size) : 0;
}

bool DeleteFileForced(const std::string& fileName) {
  // Removing a name needs rights on its folder, not on the file itself.
  return unlink(fileName.c_str()) == 0;
}

uintptr_t ModuleCodeAddress(TModuleHandle module, uintptr_t offset) {
  return module + 4096 + offset;
}

uint32_t GetParentProcessID() { return static_cast<uint32_t>(getppid()); }

}  // namespace qm::crashreport
