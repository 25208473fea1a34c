// Noting a lost X connection instead of ending at once (see lost_display.h).
#include "platform/gtk/lost_display.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <glib.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>

namespace qm::platform::gtk {

namespace {

std::atomic<bool> gLost = false;
std::atomic<int> gWaiting = 0;         // TWaitingForTheUser alive
std::atomic<int> gHandlingEvents = 0;  // TEventsDuringWork alive

// Xlib calls this when the connection fails; what it returns is ignored.
int OnConnectionLost(Display*) {
  gLost = true;
  if (gWaiting > 0 || gHandlingEvents > 0) EndForLostDisplay();
  return 0;
}

// GDK ends the process on some answers the display cannot give, such as
// the keyboard's map asked for as the X server shuts down (before the
// connection is seen to fail): such an end, where the connection proves
// dead, is the display's loss. On a live display the error ends the
// process as GDK meant.
// (GTK logs through GLib's writer, which only a program may set, once.)
GLogWriterOutput WriteLog(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer display) {
  if ((level & G_LOG_LEVEL_ERROR) != 0) {
    XSync(static_cast<Display*>(display), False);  // fails, and says so, on a dead connection
    if (gLost) EndForLostDisplay();
  }
  return g_log_writer_default(level, fields, count, nullptr);
}

// Returning from here lets Xlib go on with the connection marked dead:
// its calls return at once from now on, so the program can reach a
// moment where ending loses nothing.
void OnConnectionLostExit(Display*, void*) {}

}  // namespace

void WatchForLostDisplay() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return;
  Display* xdisplay = gdk_x11_display_get_xdisplay(display);
  XSetIOErrorHandler(OnConnectionLost);
  XSetIOErrorExitHandler(xdisplay, OnConnectionLostExit, nullptr);
  // One writer a process: GLib ends it on a second.
  static const bool writing = (g_log_set_writer_func(WriteLog, xdisplay, nullptr), true);
  (void)writing;
}

bool DisplayLost() { return gLost; }

void EndForLostDisplay() {
  // Work paused for the display's events (a dialog opened meanwhile among
  // them) is cut off where it stood: going on inside GDK after the loss
  // would corrupt memory, the work's own among it.
  std::fputs(gHandlingEvents > 0
                 ? "The display went away: the program ends, stopping the work that was running; results not saved "
                   "before are lost.\n"
                 : "The display went away: the program ends. Work that was running finished first; results not saved "
                   "before are lost.\n",
             stderr);
  std::fflush(nullptr);
  // Nothing of the windows can be taken down without the display.
  _exit(kLostDisplayExitStatus);
}

TWaitingForTheUser::TWaitingForTheUser() {
  ++gWaiting;
  // Lost while the windows were brought up to date, before the wait.
  if (gLost) EndForLostDisplay();
}

TWaitingForTheUser::~TWaitingForTheUser() { --gWaiting; }

TEventsDuringWork::TEventsDuringWork() { ++gHandlingEvents; }

TEventsDuringWork::~TEventsDuringWork() { --gHandlingEvents; }

}  // namespace qm::platform::gtk
