// Loaded modules by handle and name, through the dynamic loader.
#include "crashreport/capture/utils_modules.h"

#include <link.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "crashreport/capture/utils_paths.h"

namespace qm::crashreport {
namespace {

// What is searched among the loaded objects: exactly one of the three.
struct TModuleSearch {
  TModuleHandle handle = 0;
  std::string_view name;
  uintptr_t containedAddress = 0;
  TModuleHandle foundHandle = 0;  // the answer
  // Stays empty, with foundHandle 0, when no loaded object matches.
  std::string foundPath;
};

// The loader names the executable with an empty text.
std::string PathOfLoadedObject(const dl_phdr_info* info) {
  if (info->dlpi_name == nullptr || info->dlpi_name[0] == '\0') return ApplicationFileName();
  return info->dlpi_name;
}

// The address of the object's lowest loaded segment: never 0, also for an
// executable linked at a fixed address (whose load bias is 0).
TModuleHandle HandleOf(const dl_phdr_info* info) {
  // The maximum value doubles as the mark for an object without loadable segments, which gets
  // handle 0.
  uintptr_t lowest = UINTPTR_MAX;
  for (int i = 0; i < info->dlpi_phnum; ++i)
    if (info->dlpi_phdr[i].p_type == PT_LOAD && info->dlpi_phdr[i].p_vaddr < lowest)
      lowest = info->dlpi_phdr[i].p_vaddr;
  // A shared library with load bias 0x7f0000000000 and lowest segment address 0 gets the bias
  // itself; an executable with bias 0 and lowest segment 0x400000 gets 0x400000.
  return lowest == UINTPTR_MAX ? 0 : info->dlpi_addr + lowest;
}

bool ContainsAddress(const dl_phdr_info* info, uintptr_t address) {
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
    // Comparing the distance from start avoids an overflow in start + p_memsz. The end is
    // exclusive: a segment at 0x1000 of size 0x200 holds 0x11FF but not 0x1200.
    if (segment.p_type == PT_LOAD && address >= start && address - start < segment.p_memsz)
      return true;
  }
  return false;
}

// Callback of dl_iterate_phdr: returning 0 goes on to the next object, and 1 ends the walk with
// the answer stored in the search.
int VisitLoadedObject(dl_phdr_info* info, size_t, void* data) {
  auto* search = static_cast<TModuleSearch*>(data);
  const TModuleHandle handle = HandleOf(info);
  const std::string path = PathOfLoadedObject(info);
  bool match = false;
  // A non-zero handle takes precedence, then a non-empty name; the address is used only when both
  // are unset.
  if (search->handle != 0) match = handle == search->handle;
  else if (!search->name.empty())
    match = path == search->name || ExtractFileName(path) == search->name;
  else match = ContainsAddress(info, search->containedAddress);
  if (!match || handle == 0) return 0;
  search->foundHandle = handle;
  search->foundPath = path;
  return 1;
}

TModuleSearch Search(TModuleHandle handle, std::string_view name, uintptr_t containedAddress) {
  TModuleSearch search;
  search.handle = handle;
  search.name = name;
  search.containedAddress = containedAddress;
  // The walk finishes before this call returns, so passing a pointer to the local search is sound.
  // The returned copy still views the caller's name text, so callers take only the found fields
  // from it.
  dl_iterate_phdr(VisitLoadedObject, &search);
  return search;
}

}  // namespace

std::string ApplicationFileName() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
  // readlink adds no terminating zero, hence the explicit length. A completely filled buffer may
  // hold a cut path and counts as failure.
  return n > 0 && static_cast<size_t>(n) < sizeof buffer ? std::string(buffer, n) : std::string();
}

std::string GetModuleFileNameLong(TModuleHandle module) {
  // Without this check, handle 0 would turn the search into one for the object containing address
  // 0.
  if (module == 0) return {};
  return Search(module, {}, 0).foundPath;
}

bool ModuleHasFileName(TModuleHandle module) { return !GetModuleFileNameLong(module).empty(); }

TModuleHandle LibraryModuleHandle() {
  // The address of this very function lies in the module the library is linked into, so the
  // containing object is the answer.
  return Search(0, {}, reinterpret_cast<uintptr_t>(&LibraryModuleHandle)).foundHandle;
}

std::string LibraryModuleFileName() { return GetModuleFileNameLong(LibraryModuleHandle()); }

TModuleHandle ModuleHandleOfName(std::string_view name) {
  // An empty name would otherwise fall through to the address search.
  if (name.empty()) return 0;
  return Search(0, name, 0).foundHandle;
}

std::string GetCommandLineAnsi() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  // The system separates and ends the arguments with zero characters. Those at the end are removed
  // before the rest become blanks, so "app", "-v" gives "app -v" without a trailing blank.
  std::string arguments((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  while (!arguments.empty() && arguments.back() == '\0') arguments.pop_back();
  for (char& c : arguments)
    if (c == '\0') c = ' ';
  return arguments;
}

uint32_t CurrentProcessID() { return static_cast<uint32_t>(getpid()); }

bool RunningInIDE() { return false; }

bool IsLibraryDataSignature(uint32_t value) { return value == 0x100FAB10 || value == 0x000FAB10; }

}  // namespace qm::crashreport
