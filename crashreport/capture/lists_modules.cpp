// Module registration: the file facts of a module, its exported functions,
// its classification and what the other parts of the library attach to it.
#include "crashreport/capture/lists_modules.h"

#include "crashreport/capture/lists_exports.h"
#include "crashreport/capture/safety_debugger.h"
#include "crashreport/capture/utils_files.h"

namespace qm::crashreport {

// Builds an entry for a module and appends it to the caller's list. RegisterModuleByHandle finds
// the file name and passes it to RegisterModule, which gathers the file facts and then asks the
// process-wide hooks for options and debug data. The hooks are consulted at each registration, so
// one set later has no effect on entries already made. DropChangedModules later compares the write
// time stored here with the file's current one.
std::atomic<bool> QuickModuleRegistration{false};

// Without these resets the members would go in reverse order of declaration, OtherDebugData first
// and FunctionsList last.
TCrashModuleInfo::~TCrashModuleInfo() {
  FunctionsList.reset();
  ExtraInformation.Options.reset();
  OtherDebugData.reset();
  ExtraInformation.DebugInformation.reset();
}

// The static is built on the first call, so hooks can be set even while other globals are still
// being initialized.
TModuleRegistrationHooks& ModuleRegistrationHooks() {
  static TModuleRegistrationHooks hooks;
  return hooks;
}

bool RegisterModule(TCrashModulesList& list, TModuleHandle module, const std::string& fileName,
                    bool loadDebugData) {
  auto entry = std::make_unique<TCrashModuleInfo>();
  entry->Handle = module;
  entry->Name = fileName;
  entry->LastModified = FileLastWriteTime(fileName);
  const TFileVersionTexts texts = GetFileVersionTexts(fileName);
  entry->Description = texts.Description;
  entry->Version = texts.Version;
  entry->Size = FileSizeOf(fileName);
  entry->FunctionsList = std::make_unique<TCrashFunctionsList>();

  // The flag is read once, so one entry gets exports, module type and the outside debug search
  // together or not at all, even if the flag changes meanwhile.
  const bool fullRegistration = loadDebugData && !QuickModuleRegistration;
  if (fullRegistration) {
    if (module != MainModuleHandle()) LoadExportedFunctions(module, entry->FunctionsList.get());
    entry->ModuleType = GetModuleType(module);
  }

  const TModuleRegistrationHooks& hooks = ModuleRegistrationHooks();
  entry->ExtraInformation.Options = hooks.CreateOptions
                                        ? hooks.CreateOptions(fileName)
                                        : std::make_shared<TCrashModuleOptionsEx>(fileName);
  // The options must exist by now, because LoadLibraryData fills them in. When it returns false,
  // the lines below also overwrite any version, date or debug data it had already stored.
  if (!loadDebugData || !hooks.LoadLibraryData || !hooks.LoadLibraryData(*entry)) {
    entry->ExtraInformation.CrashVersion = kLibraryVersion;
    entry->ExtraInformation.CompilationDate = 0;
    entry->ExtraInformation.DebugInformation.reset();
    if (fullRegistration && hooks.FindOtherDebugData)
      entry->OtherDebugData = hooks.FindOtherDebugData(*entry);
  }
  list.Add(std::move(entry));
  return true;
}

bool RegisterModuleByHandle(TCrashModulesList& list, TModuleHandle module) {
  const std::string fileName = GetModuleFileNameLong(module);
  return !fileName.empty() && RegisterModule(list, module, fileName, true);
}

void DropChangedModules(TCrashModulesList& list) {
  // A deleted file now gives 0, so an entry with a real time is dropped; one registered with 0
  // stays while its file is still missing.
  list.DeleteIf([](const TCrashModuleInfo& entry) {
    return entry.LastModified != FileLastWriteTime(entry.Name);
  });
}

}  // namespace qm::crashreport
