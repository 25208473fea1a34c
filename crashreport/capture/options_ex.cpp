// Run-time options: publishing, loading what other modules published, and
// the freeze watchdog following Active and FreezeActivate.
#include "crashreport/capture/options_ex.h"

#include "crashreport/capture/options_shared.h"

namespace qm::crashreport {
namespace {

// Holds one process-wide set of callbacks, created on first use and replaced as a whole by
// SetModuleOptionsServices. The flag setters go through ChangeWatchedFlag, which consults these
// callbacks on each call.
TModuleOptionsServices& Services() {
  static TModuleOptionsServices services;
  return services;
}

}  // namespace

void SetModuleOptionsServices(TModuleOptionsServices services) {
  Services() = std::move(services);
}

TCrashModuleOptionsEx::TCrashModuleOptionsEx(std::string_view moduleName)
    : TCrashModuleOptions(moduleName) {
  // The base constructor already announced its defaults, but at that point the virtual
  // StoreSharedData was still the empty base version. Repeating the call here reaches the
  // publishing override.
  OptionsChanged();
}

void TCrashModuleOptionsEx::SetActive(bool value) {
  ChangeWatchedFlag(value, Active(), [this](bool v) { StoreActive(v); });
}

void TCrashModuleOptionsEx::SetFreezeActivate(bool value) {
  ChangeWatchedFlag(value, FreezeActivate(), [this](bool v) { StoreFreezeActivate(v); });
}

void TCrashModuleOptionsEx::ChangeWatchedFlag(bool value, bool current,
                                              const std::function<void(bool)>& store) {
  const TModuleOptionsServices& services = Services();
  const bool calling = services.IsCallingModuleOptions && services.IsCallingModuleOptions(*this);
  if (!calling) {
    store(value);
    return;
  }
  if (value == current) return;
  store(value);
  // Both flags are read after the store, so the choice reflects the new state: turning Active on
  // while FreezeActivate is already on selects the start callback.
  const auto& control = Active() && FreezeActivate() ? services.StartFreezeWatchdog
                                                     : services.StopFreezeWatchdog;
  if (control) control();
}

void TCrashModuleOptionsEx::StoreSharedData() { PublishSharedOptions(*this); }

void TCrashModuleOptionsEx::LoadSharedData() { ReadSharedOptions(*this); }

}  // namespace qm::crashreport
