// The modules of the process that the library knows: one entry per module,
// with its file facts, exported functions, options and debug data. Entries
// are made on the first lookup of a module (FindModuleInfo in
// sysinfo_modulelist.h) and dropped when the module's file changes.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "crashreport/capture/lists_functions.h"
#include "crashreport/capture/lists_locked.h"
#include "crashreport/capture/options_ex.h"
#include "crashreport/capture/sysinfo_modules.h"
#include "platform/rt/datetime.h"
#include "platform/rt/stream.h"

namespace qm::crashreport {

class TCLDebugInfoSource;

struct TCrashExtraInformation {
  // Library version that built the module's library data; ours when the
  // module carries none.
  uint16_t CrashVersion = 0;
  platform::TDateTime CompilationDate = 0;
  // The module's own options, owned by the entry (held shared because the
  // registration hook may build them).
  std::shared_ptr<TCrashModuleOptionsEx> Options;
  std::unique_ptr<platform::TMemoryStream> DebugInformation;
};

struct TCrashModuleInfo {
  TCrashModuleInfo() = default;
  TCrashModuleInfo(const TCrashModuleInfo&) = delete;
  TCrashModuleInfo& operator=(const TCrashModuleInfo&) = delete;
  // Frees the function list, the options, the other debug data and the
  // module's own debug data, in that order.
  ~TCrashModuleInfo();

  TModuleHandle Handle = 0;
  std::string Name;  // full file name
  std::string Description;
  std::string Version;
  uint64_t Size = 0;  // of the file; 0 when it does not exist
  std::unique_ptr<TCrashFunctionsList> FunctionsList;
  TCrashModuleType ModuleType = TCrashModuleType::mtUnknown;
  TCrashExtraInformation ExtraInformation;
  // Debug data found outside the module's library data; null when none.
  // Shared ownership only because the source class belongs to the location
  // lookup above this layer; the entry is its one owner.
  std::shared_ptr<TCLDebugInfoSource> OtherDebugData;
  platform::TDateTime LastModified = 0;  // 0 when the file cannot be found
  std::string EncryptPassword;
  bool IsValidEncryptPassword = true;
};

class TCrashModulesList : public TLockedList<TCrashModuleInfo> {
public:
  void SortByHandle() { SortByKey([](const TCrashModuleInfo& m) { return m.Handle; }); }
  // Index of the first entry of the module; -1 when none.
  int IndexOfHandle(TModuleHandle module) const {
    return IndexOf([module](const TCrashModuleInfo& m) { return m.Handle == module; });
  }
};

// Set while registrations must be quick (during a refresh of the module list
// and while the freeze watchdog starts): they skip exported functions,
// module type and debug data.
extern std::atomic<bool> QuickModuleRegistration;

// What registration asks of the parts of the library that build options and
// read embedded library data and outside debug data. An empty member is
// skipped, except CreateOptions, whose default is a new TCrashModuleOptionsEx.
struct TModuleRegistrationHooks {
  // A new options object for the module's file.
  std::function<std::shared_ptr<TCrashModuleOptionsEx>(const std::string& fileName)> CreateOptions;
  // Fills CrashVersion, CompilationDate, DebugInformation and the options
  // from the module's library data; false when it has none.
  std::function<bool(TCrashModuleInfo& entry)> LoadLibraryData;
  // The first valid outside debug source of the module, or null.
  std::function<std::shared_ptr<TCLDebugInfoSource>(const TCrashModuleInfo& entry)> FindOtherDebugData;
};
TModuleRegistrationHooks& ModuleRegistrationHooks();

// Builds the module's entry and appends it to the list. Always true.
bool RegisterModule(TCrashModulesList& list, TModuleHandle module, const std::string& fileName,
                    bool loadDebugData);
// RegisterModule with the module's own file name; false when the module has
// none (it is not loaded).
bool RegisterModuleByHandle(TCrashModulesList& list, TModuleHandle module);
// Removes every entry whose file's last-write time changed since it was
// registered; the module registers again on its next lookup.
void DropChangedModules(TCrashModulesList& list);

}  // namespace qm::crashreport
