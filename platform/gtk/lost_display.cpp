// Noting a lost X connection instead of ending at once (see lost_display.h).
#include "platform/gtk/lost_display.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>

namespace qm::platform::gtk {

namespace {

std::atomic<bool> gLost = false;

// Xlib calls this when the connection fails; what it returns is ignored.
int OnConnectionLost(Display*) {
  gLost = true;
  return 0;
}

// Returning from here lets Xlib go on with the connection marked dead:
// its calls return at once from now on, so the program can reach a
// moment where ending loses nothing.
void OnConnectionLostExit(Display*, void*) {}

}  // namespace

void WatchForLostDisplay() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return;
  XSetIOErrorHandler(OnConnectionLost);
  XSetIOErrorExitHandler(gdk_x11_display_get_xdisplay(display), OnConnectionLostExit, nullptr);
}

bool DisplayLost() { return gLost; }

void EndForLostDisplay() {
  std::fputs("The display went away: the program ends. Work that was running finished first; results not saved "
             "before are lost.\n",
             stderr);
  std::fflush(nullptr);
  // Nothing of the windows can be taken down without the display.
  _exit(kLostDisplayExitStatus);
}

}  // namespace qm::platform::gtk
