// Waiting for a menu to open on the virtual screen. Apart from the screen's
// other waits: the X library's names (Atom among them) would clash with
// those of the XCB look at the windows.
#include <xcb/xcb.h>

#include "tests/platform/gtk/screen_events.h"
#include "tests/platform/gtk/screen_properties.h"
#include "tests/platform/gtk/virtual_screen.h"

namespace qm::platform::testing {

bool TVirtualScreen::WaitForMenu(int timeout_ms) const {
  unsigned root = 0;
  xcb_connection_t* connection = Connect(fDisplay, root);
  const bool shown = !xcb_connection_has_error(connection) &&
                     LookUntil(TScreenEvents::OfWindows(fDisplay), timeout_ms,
                               [&] { return AMenuShown(connection, root); });
  xcb_disconnect(connection);
  return shown;
}

}  // namespace qm::platform::testing
