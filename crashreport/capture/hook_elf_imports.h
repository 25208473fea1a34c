// Import patches in this process: the slots of a loaded ELF module's
// global offset table that the dynamic linker fills with a shared-library
// function (its procedure-linkage slots, and the data slots of code that
// calls without the linkage table) get a hook's address instead. The slots
// are found through the module's dynamic section: its relocations name the
// symbol each slot receives. Every patched slot is recorded so that the
// patch can be undone, and a slot in a table made read-only after
// relocation is writable only while it is written.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace qm::crashreport {

struct TPatchedImport {
  std::string HookModule;    // the module whose slot was patched ("" = the program)
  std::string ExportModule;  // the shared library the function comes from
  void** Slot = nullptr;
  void* OldProc = nullptr;   // what the slot held
  void* NewProc = nullptr;   // what was written
};

// The slots of the loaded module named Module (its file name without
// folder; "" is the program itself) that receive Symbol; empty when the
// module is not loaded or has no such slot.
std::vector<void**> ImportSlotsOf(const std::string& Module, const std::string& Symbol);

// What a module's call of Procedure reaches while the library DLL is
// loaded: the first definition in the process's global scope (a routine
// that stands in front of DLL's, such as the address checker's, is the one
// the call would reach); null when DLL is not loaded.
void* ImportedProcedure(const std::string& DLL, const std::string& Procedure);
bool ModuleIsLoaded(const std::string& Module);

class TImportPatches {
 public:
  // Writes NewProc into every slot of Module that receives Symbol and
  // returns OldProc (what the hook calls on to). A null OldProc or NewProc
  // raises EProcNull with MessageName; a module without such a slot, or a
  // slot that cannot be written, raises EHookingError unless Silent, which
  // returns null instead. Each patched slot is recorded unless DoNotRecord.
  void* HookModuleImport(const std::string& Module, const std::string& DLL, const std::string& Symbol,
                         void* OldProc, void* NewProc, const std::string& MessageName, bool Silent,
                         bool DoNotRecord);

  // Hooks DLL's Procedure in the named modules that are loaded. Previous
  // receives ImportedProcedure in every case; true when any module was
  // patched.
  bool HookDLLProcedure(const std::vector<std::string>& Modules, const std::string& DLL,
                        const std::string& Procedure, void* NewProc, void*& Previous, bool Silent);

  // Writes each recorded value back into its slot when the slot still
  // holds the hook, and forgets the records.
  void RemoveAll();

  std::vector<TPatchedImport> HookedImports() const;

 private:
  mutable std::mutex fLock;
  std::vector<TPatchedImport> fHookedImports;
};

}  // namespace qm::crashreport
