// The installed window layer, headless until another is installed.
#include "crashreport/report/facts_window_system.h"

#include <mutex>

namespace qm::crashreport {
namespace {

std::mutex gSystemLock;

// The caller must hold gSystemLock, as the reference gives direct access to the shared pointer.
std::shared_ptr<TWindowSystem>& InstalledSystem() {
  static std::shared_ptr<TWindowSystem> system = std::make_shared<THeadlessWindowSystem>();
  return system;
}

}  // namespace

std::shared_ptr<TWindowSystem> CurrentWindowSystem() {
  std::lock_guard lock(gSystemLock);
  // The copy made under the lock keeps the layer alive for the caller even if another is installed
  // meanwhile.
  return InstalledSystem();
}

void InstallWindowSystem(std::shared_ptr<TWindowSystem> system) {
  std::lock_guard lock(gSystemLock);
  // Null brings the headless layer back, so callers always get a layer.
  InstalledSystem() = system ? std::move(system) : std::make_shared<THeadlessWindowSystem>();
}

}  // namespace qm::crashreport
