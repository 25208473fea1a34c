// Installing and removing the library's own services.
#include "crashreport/capture/wire_library_services.h"

#include "crashreport/capture/central_handler.h"
#include "crashreport/capture/debuginfo_modulelookup.h"
#include "crashreport/capture/freeze_watchdog.h"
#include "crashreport/capture/intercept_handler.h"
#include "crashreport/capture/lists_modules.h"
#include "crashreport/capture/manager_options.h"
#include "crashreport/capture/options_ex.h"

namespace qm::crashreport {
namespace {

// Only this module's own options start and stop the watchdog; before the
// options exist no object is theirs.
bool IsThisModulesOptions(const TCrashModuleOptions& options) {
  try {
    return &options == static_cast<const TCrashModuleOptions*>(&CurrentCrashLogOptions());
  } catch (const ECrashLogAssertion&) {
    return false;
  }
}

}  // namespace

void InstallLibraryServices() {
  InstallDebugDataRegistrationHooks();
  SetModuleOptionsServices({IsThisModulesOptions, StartFreezeWatchdog, StopFreezeWatchdog});
  InstallCentralExceptionHandler();
}

void RemoveLibraryServices() {
  SetCentralExceptionHandler(nullptr);
  SetModuleOptionsServices({});
  TModuleRegistrationHooks& hooks = ModuleRegistrationHooks();
  hooks.FindOtherDebugData = nullptr;
  hooks.LoadLibraryData = nullptr;
}

}  // namespace qm::crashreport
