// The options objects the library creates at run time, one per registered
// module. Beyond the plain options they publish every change to the other
// modules of the process and load what others published, and for the
// calling module's own options they start and stop the freeze watchdog when
// Active or FreezeActivate changes.
#pragma once

#include <functional>

#include "crashreport/capture/options_module.h"

namespace qm::crashreport {

// What these options need from the rest of the library: whether an options
// object is the calling module's, and the freeze watchdog. Unset services
// mean "not the calling module's" and "no watchdog".
struct TModuleOptionsServices {
  std::function<bool(const TCrashModuleOptions&)> IsCallingModuleOptions;
  std::function<void()> StartFreezeWatchdog;
  std::function<void()> StopFreezeWatchdog;
};
void SetModuleOptionsServices(TModuleOptionsServices services);

class TCrashModuleOptionsEx : public TCrashModuleOptions {
public:
  // Publishes its defaults when they are the options of the library's own
  // module.
  explicit TCrashModuleOptionsEx(std::string_view moduleName);

  void SetActive(bool value) override;
  void SetFreezeActivate(bool value) override;
  void StoreSharedData() override;
  void LoadSharedData() override;

private:
  // Runs the plain setter; for the calling module's options and a changed
  // value, then starts the watchdog when both flags are on, else stops it.
  void ChangeWatchedFlag(bool value, bool current, const std::function<void(bool)>& store);
};

}  // namespace qm::crashreport
