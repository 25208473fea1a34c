// Walking the loaded modules' dynamic sections for the slots a symbol's
// relocations fill, and patching them.
#include "crashreport/capture/hook_elf_imports.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <cstring>

#include "crashreport/capture/hook_errors.h"
#include "crashreport/capture/hook_memory.h"

namespace qm::crashreport {

namespace {

// Carries the request and the results through the single data pointer that dl_iterate_phdr hands
// to SearchModule. Module and Symbol are borrowed from the caller and need to outlive only that
// call.
struct TSlotSearch {
  const std::string* Module = nullptr;
  const std::string* Symbol = nullptr;
  std::vector<void**> Slots;
};

// Compares only the part after the last slash, so "/usr/lib/libx.so.1" matches "libx.so.1". An
// empty module name matches nothing but an empty path, which is how the program itself is listed.
bool NamesModule(const char* path, const std::string& module) {
  const std::string name = path != nullptr ? path : "";
  if (module.empty()) return name.empty();
  const size_t slash = name.rfind('/');
  return name.substr(slash == std::string::npos ? 0 : slash + 1) == module;
}

// The dynamic linker relocates most address entries of a dynamic section
// in place; those it leaves (the kernel's virtual module) are offsets.
uintptr_t AddressOfEntry(const ElfW(Dyn) & entry, uintptr_t base) {
  // The load base tells the two forms apart: with base 0x5000, an entry of 0x3c8 is an offset and
  // gives 0x53c8, while 0x53c8 is already an address and stays as it is.
  return entry.d_un.d_ptr < base ? base + entry.d_un.d_ptr : entry.d_un.d_ptr;
}

void SearchRelocations(const ElfW(Rela) * relocations, size_t bytes, const ElfW(Sym) * symbols,
                       const char* names, uintptr_t base, TSlotSearch& search) {
  for (size_t i = 0; i < bytes / sizeof(ElfW(Rela)); ++i) {
    const ElfW(Rela)& relocation = relocations[i];
    const auto type = ELF64_R_TYPE(relocation.r_info);
    // Only these two types store a symbol's plain address in a table slot; the others are passed
    // over, even when they name the same symbol.
    if (type != R_X86_64_JUMP_SLOT && type != R_X86_64_GLOB_DAT) continue;
    const ElfW(Sym)& symbol = symbols[ELF64_R_SYM(relocation.r_info)];
    if (*search.Symbol != names + symbol.st_name) continue;
    // r_offset is relative to the load base, so the sum is the slot's address in this process.
    search.Slots.push_back(reinterpret_cast<void**>(base + relocation.r_offset));
  }
}

// A non-zero result ends the walk of dl_iterate_phdr, so only the first module that matches is
// searched, whether or not it yields slots.
int SearchModule(dl_phdr_info* info, size_t, void* data) {
  auto& search = *static_cast<TSlotSearch*>(data);
  if (!NamesModule(info->dlpi_name, *search.Module)) return 0;
  const uintptr_t base = info->dlpi_addr;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    if (info->dlpi_phdr[i].p_type != PT_DYNAMIC) continue;
    const auto* dynamic = reinterpret_cast<const ElfW(Dyn)*>(base + info->dlpi_phdr[i].p_vaddr);
    const ElfW(Sym)* symbols = nullptr;
    const char* names = nullptr;
    const ElfW(Rela)* plt = nullptr;
    const ElfW(Rela)* data_relocations = nullptr;
    size_t pltBytes = 0;
    size_t dataBytes = 0;
    bool pltIsRela = true;
    // The entries may come in any order, so tables and sizes are all gathered before a relocation
    // is read.
    for (const ElfW(Dyn)* entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
      switch (entry->d_tag) {
        case DT_SYMTAB: symbols = reinterpret_cast<const ElfW(Sym)*>(AddressOfEntry(*entry, base)); break;
        case DT_STRTAB: names = reinterpret_cast<const char*>(AddressOfEntry(*entry, base)); break;
        case DT_JMPREL: plt = reinterpret_cast<const ElfW(Rela)*>(AddressOfEntry(*entry, base)); break;
        case DT_PLTRELSZ: pltBytes = entry->d_un.d_val; break;
        case DT_PLTREL: pltIsRela = entry->d_un.d_val == DT_RELA; break;
        case DT_RELA: data_relocations = reinterpret_cast<const ElfW(Rela)*>(AddressOfEntry(*entry, base)); break;
        case DT_RELASZ: dataBytes = entry->d_un.d_val; break;
        default: break;
      }
    }
    if (symbols == nullptr || names == nullptr) continue;
    // DT_PLTREL tells which record layout the linkage table's relocations use; they are read only
    // in the Rela layout, since another record size would misplace every field.
    if (plt != nullptr && pltIsRela) SearchRelocations(plt, pltBytes, symbols, names, base, search);
    if (data_relocations != nullptr) SearchRelocations(data_relocations, dataBytes, symbols, names, base, search);
  }
  return 1;
}

}  // namespace

void* ImportedProcedure(const std::string& DLL, const std::string& Procedure) {
  // RTLD_NOLOAD makes this a test of presence: it gives a handle only for a library that is
  // already loaded.
  void* library = dlopen(DLL.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return nullptr;
  // Gives back the reference that dlopen added, so that asking does not keep the library loaded.
  dlclose(library);
  return dlsym(RTLD_DEFAULT, Procedure.c_str());
}

std::vector<void**> ImportSlotsOf(const std::string& Module, const std::string& Symbol) {
  TSlotSearch search;
  search.Module = &Module;
  search.Symbol = &Symbol;
  dl_iterate_phdr(SearchModule, &search);
  return search.Slots;
}

bool ModuleIsLoaded(const std::string& Module) {
  return dl_iterate_phdr(
             [](dl_phdr_info* info, size_t, void* data) {
               // The 1 stops the walk and becomes the result of dl_iterate_phdr; 0 is left when no
               // module matched.
               return NamesModule(info->dlpi_name, *static_cast<const std::string*>(data)) ? 1 : 0;
             },
             const_cast<std::string*>(&Module)) != 0;
}

void* TImportPatches::HookModuleImport(const std::string& Module, const std::string& DLL,
                                       const std::string& Symbol, void* OldProc, void* NewProc,
                                       const std::string& MessageName, bool Silent, bool DoNotRecord) {
  if (OldProc == nullptr || NewProc == nullptr) throw EProcNull(MessageName);
  std::lock_guard lock(fLock);
  bool patched = false;
  for (void** slot : ImportSlotsOf(Module, Symbol)) {
    void* const held = *slot;
    // Recording a slot that already holds the hook would save the hook as its own old value, and
    // undoing would then put it back.
    if (held == NewProc) continue;
    if (!WriteProtectedBytes(slot, &NewProc, sizeof NewProc)) continue;
    patched = true;
    // The record keeps what this slot held, not OldProc: a slot not yet bound lazily holds an
    // address in the linkage table, and undoing must restore exactly that.
    if (!DoNotRecord) fHookedImports.push_back(TPatchedImport{Module, DLL, slot, held, NewProc});
  }
  if (patched) return OldProc;
  if (Silent) return nullptr;
  throw EHookingError(MessageName);
}

bool TImportPatches::HookDLLProcedure(const std::vector<std::string>& Modules, const std::string& DLL,
                                      const std::string& Procedure, void* NewProc, void*& Previous,
                                      bool Silent) {
  Previous = ImportedProcedure(DLL, Procedure);
  // When not Silent, a null Previous goes on to HookModuleImport, which raises EProcNull at the
  // first loaded module.
  if (Previous == nullptr && Silent) return false;
  bool hooked = false;
  // HookModuleImport takes fLock itself for each module, so it must not be held here. If a later
  // module raises, those patched before it stay patched and recorded.
  for (const std::string& module : Modules)
    if (ModuleIsLoaded(module) && HookModuleImport(module, DLL, Procedure, Previous, NewProc, DLL + "." + Procedure, Silent, false) != nullptr)
      hooked = true;
  return hooked;
}

void TImportPatches::RemoveAll() {
  std::lock_guard lock(fLock);
  // Latest first, so that stacked hooks unwind: a slot taken from A to H1 and then to H2 goes back
  // to H1 and then to A. A slot that something else has since overwritten is left alone.
  for (auto record = fHookedImports.rbegin(); record != fHookedImports.rend(); ++record)
    if (*record->Slot == record->NewProc) WriteProtectedBytes(record->Slot, &record->OldProc, sizeof record->OldProc);
  fHookedImports.clear();
}

std::vector<TPatchedImport> TImportPatches::HookedImports() const {
  std::lock_guard lock(fLock);
  return fHookedImports;
}

}  // namespace qm::crashreport
