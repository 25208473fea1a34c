// The lookup over registered modules (see debuginfo_modulelookup.h).
#include "crashreport/capture/debuginfo_modulelookup.h"

#include <vector>

#include "crashreport/capture/debuginfo_exports.h"
#include "crashreport/capture/debuginfo_libraryunits.h"
#include "crashreport/capture/hook_decoder64.h"
#include "crashreport/capture/libdata_module.h"
#include "crashreport/capture/lists_runtime.h"
#include "crashreport/capture/safety_memory.h"
#include "crashreport/capture/sysinfo_modulelist.h"

namespace qm::crashreport {
namespace {

// How far a function's code is copied to measure it: its first return lies
// well within this, and the copy stops at the first unreadable byte anyway.
constexpr std::size_t kMeasuredCodeLimit = 64 * 1024;

// The process's code is long-mode code: measured with the 32-bit decoder a
// REX prefix would be an instruction of its own and the walk would lose its
// step.
uint64_t MeasureFunction(uintptr_t entry) {
  const std::vector<uint8_t> code = CopyReadablePrefix(reinterpret_cast<const void*>(entry), kMeasuredCodeLimit);
  return code.empty() ? 0 : CodeLengthToReturn64(code.data(), code.size(), uint32_t(code.size()));
}

// The function list as FindExportedFunction walks it; the caller holds its lock.
struct TFunctionsView {
  TCrashFunctionsList& list;
  std::size_t size() const { return std::size_t(list.Count()); }
  TCrashFunctionInfo& operator[](std::size_t index) const { return *list.GetItem(int(index)); }
};

bool ExportedFunctionAt(TCrashModuleInfo& module, uintptr_t Addr, std::string& Name) {
  if (module.FunctionsList == nullptr) return false;
  TListLockScope lock(*module.FunctionsList);
  TFunctionsView functions{*module.FunctionsList};
  int index = 0;
  if (functions.size() == 0 || !FindExportedFunction(Addr, functions, MeasureFunction, index)) return false;
  Name = functions[std::size_t(index)].Name;
  return true;
}

struct TModuleView {
  TCLModuleDebugTables tables;
  TCLAddressModule module;
};

void Describe(TCrashModuleInfo& entry, TModuleView& view) {
  view.module.ModuleInfo = &entry;
  view.module.Handle = entry.Handle;
  if (entry.ExtraInformation.DebugInformation != nullptr) {
    view.tables.DebugInformation = entry.ExtraInformation.DebugInformation->Bytes();
    view.tables.Names = {entry.ExtraInformation.CrashVersion, entry.EncryptPassword, entry.IsValidEncryptPassword};
    const uintptr_t code = entry.Handle + kCodeSectionStart;
    view.tables.ReadCode = [code](uint32_t offset, uint8_t* bytes, std::size_t count) {
      return SafeRead(reinterpret_cast<const void*>(code + offset), bytes, count);
    };
    view.module.EmbeddedTables = &view.tables;
  }
  view.module.OtherDebugData = entry.OtherDebugData.get();
  view.module.ExportedFunctionAt = [&entry](uintptr_t Addr, std::string& Name) {
    return ExportedFunctionAt(entry, Addr, Name);
  };
}

// Holds the register's lock, when there is a register, so that the entry a
// lookup works on cannot be dropped under it.
class TRegisterLock {
public:
  TRegisterLock() : fList(RegisteredModules.get()) {
    if (fList != nullptr) fList->Lock();
  }
  ~TRegisterLock() {
    if (fList != nullptr) fList->Unlock();
  }
  TRegisterLock(const TRegisterLock&) = delete;
  TRegisterLock& operator=(const TRegisterLock&) = delete;

private:
  TCrashModulesList* fList;
};

}  // namespace

void FillDebugInfoForAddress(uintptr_t Addr, uint32_t ThreadID, TCrashDebugInfo& Row, bool RunningThread,
                             bool ErrorLine) {
  TRegisterLock lock;
  TCrashModuleInfo* entry = FindModuleInfoAt(Addr);
  const TCLLibraryUnitFilter filter = CurrentLibraryUnitFilter();
  if (entry == nullptr) {
    FillDebugInfoForAddress(Addr, ThreadID, Row, RunningThread, ErrorLine, nullptr, filter);
    return;
  }
  TModuleView view;
  Describe(*entry, view);
  FillDebugInfoForAddress(Addr, ThreadID, Row, RunningThread, ErrorLine, &view.module, filter);
}

void LookupWithOtherDebugData(uintptr_t Addr, TCrashDebugInfo& Row) {
  TRegisterLock lock;
  FillDebugInfoForAddress(Addr, 0, Row, true, false);
  if (Row.DebugDetail > TCrashDebugDetail::ddModule) return;
  TCrashModuleInfo* entry = FindModuleInfoAt(Addr);
  if (entry == nullptr || entry->OtherDebugData != nullptr) return;
  entry->OtherDebugData = FindOtherDebugData(*entry);
  if (entry->OtherDebugData != nullptr) FillDebugInfoForAddress(Addr, 0, Row, true, false);
}

std::shared_ptr<TCLDebugInfoSource> FindOtherDebugData(const TCrashModuleInfo& Module) {
  std::unique_ptr<TCLDebugInfoSource> source;
  LoadOtherDebugData(Module.Handle, source);
  return source;
}

void InstallDebugDataRegistrationHooks() {
  TModuleRegistrationHooks& hooks = ModuleRegistrationHooks();
  hooks.LoadLibraryData = [](TCrashModuleInfo& entry) { return LoadModuleLibraryData(entry); };
  hooks.FindOtherDebugData = FindOtherDebugData;
}

}  // namespace qm::crashreport
