// Reading the locked XKB group (see keyboard_group.h).
#include "tests/platform/gtk/keyboard_group.h"

#include <X11/XKBlib.h>

namespace qm::platform::testing {

int LockedKeyboardGroup(const std::string& display) {
  // Xlib takes the name as a non-const char*, hence the cast.
  Display* connection = XkbOpenDisplay(const_cast<char*>(display.c_str()), nullptr, nullptr, nullptr, nullptr, nullptr);
  if (connection == nullptr) return -1;
  XkbStateRec state{};
  // Only the locked group counts, not one held or latched by a key: with "us,de", 1 means de.
  const int group = XkbGetState(connection, XkbUseCoreKbd, &state) == Success ? state.locked_group : -1;
  XCloseDisplay(connection);
  return group;
}

}  // namespace qm::platform::testing
