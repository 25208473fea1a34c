// The choice between the screen and running without windows.
#include "platform/window/screen_choice.h"

#include <string_view>

namespace qm::platform {

namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

bool ScreenWanted(const char* display, const char* wayland_display, const char* platform) {
  if (platform != nullptr && std::string_view(platform) == "headless") return false;
  return IsSet(display) || IsSet(wayland_display);
}

}  // namespace qm::platform
