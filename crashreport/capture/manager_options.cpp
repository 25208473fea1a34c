// Access to this module's live options.
#include "crashreport/capture/manager_options.h"

#include <filesystem>

#include "crashreport/capture/lists_runtime.h"
#include "crashreport/capture/options_ex.h"
#include "crashreport/capture/sysinfo_modulelist.h"
#include "crashreport/capture/utils_modules.h"

namespace qm::crashreport {
namespace {

// Reaches the live options of the library's own module through its entry in the module register.
// CurrentCrashLogOptions turns a missing register, entry or options object into an
// ECrashLogAssertion carrying the text built here. CurrentModuleOptionsActive goes through the
// same lookup but reports such a failure as false.
std::string NotActivatedMessage() {
  const std::string module = std::filesystem::path(LibraryModuleFileName()).filename().string();
  return "\r\nCannot use 'CurrentCrashLogOptions' function in module \"" + module +
         "\" without activate CrashLog.\r\nTo activate CrashLog use the new IDE \"Project/CrashLog Options...\" menu.";
}

}  // namespace

TCrashModuleOptionsEx& CurrentCrashLogOptions() {
  // The register is tested first, so no lookup happens before start-up or after shut-down.
  TCrashModuleInfo* entry = RegisteredModules ? FindModuleInfo(LibraryModuleHandle()) : nullptr;
  if (entry == nullptr || !entry->ExtraInformation.Options)
    throw ECrashLogAssertion(NotActivatedMessage());
  return *entry->ExtraInformation.Options;
}

bool CurrentModuleOptionsActive() {
  // Everything is caught, so a failure while the lookup registers the module also counts as not
  // active.
  try {
    return CurrentCrashLogOptions().Active();
  } catch (...) {
    return false;
  }
}

}  // namespace qm::crashreport
