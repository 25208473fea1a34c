// Installing and removing the library's own services.
#include "crashreport/capture/wire_library_services.h"

#include "crashreport/capture/central_handler.h"
#include "crashreport/capture/central_state.h"
#include "crashreport/capture/debuginfo_modulelookup.h"
#include "crashreport/capture/events_record.h"
#include "crashreport/capture/freeze_watchdog.h"
#include "crashreport/capture/intercept_handler.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/lists_modules.h"
#include "crashreport/capture/manager_options.h"
#include "crashreport/capture/options_ex.h"
#include "crashreport/capture/safety_hooks.h"
#include "crashreport/capture/safety_objects.h"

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

// The exception the handler works on, for the library's own error reports:
// the report's address once it has a record, else the last one handled.
uintptr_t AddressOfExceptionInHand() {
  const TCrashExceptionRecord* record = ActiveExceptionRecord();
  return record != nullptr && record->ExceptionAddress != 0 ? record->ExceptionAddress : LastHandledAddress.load();
}

std::string ClassOfExceptionInHand() {
  const void* handled = CentralHandlerState().HandledExceptionObject;
  return IsValidObject(handled) ? SafeClassName(handled) : std::string();
}

}  // namespace

void InstallLibraryServices() {
  InstallDebugDataRegistrationHooks();
  SetModuleOptionsServices({IsThisModulesOptions, StartFreezeWatchdog, StopFreezeWatchdog});
  InstallCentralExceptionHandler();
  TSafetyHooks& hooks = SafetyHooks();
  hooks.ActiveExceptionAddress = AddressOfExceptionInHand;
  hooks.HandledExceptionClassName = ClassOfExceptionInHand;
}

void RemoveLibraryServices() {
  TSafetyHooks& safety = SafetyHooks();
  safety.ActiveExceptionAddress = nullptr;
  safety.HandledExceptionClassName = nullptr;
  SetCentralExceptionHandler(nullptr);
  SetModuleOptionsServices({});
  TModuleRegistrationHooks& hooks = ModuleRegistrationHooks();
  hooks.FindOtherDebugData = nullptr;
  hooks.LoadLibraryData = nullptr;
}

}  // namespace qm::crashreport
