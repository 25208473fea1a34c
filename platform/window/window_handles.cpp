// The registry of this process's windows. It may be asked from any thread
// (a post can come from one), so it is guarded.
#include "platform/window/window_handles.h"

#include <mutex>
#include <unordered_map>

namespace qm::platform {

namespace {

struct TRegistry {
  std::mutex guard;
  std::unordered_map<TWindowHandle, TMessageTarget*> windows;
  TWindowHandle last = 0;
};

TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

}  // namespace

TWindowHandle RegisterWindow(TMessageTarget& target) {
  TRegistry& registry = Registry();
  std::lock_guard lock(registry.guard);
  const TWindowHandle handle = ++registry.last;
  registry.windows.emplace(handle, &target);
  return handle;
}

void UnregisterWindow(TWindowHandle handle) {
  TRegistry& registry = Registry();
  std::lock_guard lock(registry.guard);
  registry.windows.erase(handle);
}

TMessageTarget* FindWindowTarget(TWindowHandle handle) {
  TRegistry& registry = Registry();
  std::lock_guard lock(registry.guard);
  const auto found = registry.windows.find(handle);
  return found == registry.windows.end() ? nullptr : found->second;
}

}  // namespace qm::platform
