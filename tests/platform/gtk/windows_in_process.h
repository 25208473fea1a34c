// The GTK windows of this process that in-process screen tests look at, and
// the waits on them: serving the screen until what a test waits for has
// happened, or watching a wait that the program's own loop serves.
#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "tests/platform/gtk/unpainted_windows.h"

namespace qm::platform::testing {

// This process's mapped top-level window of that title; nullptr when none.
GtkWidget* MappedWindow(const char* title);

// Serves the screen's events until done() holds, for at most kWindowMs (a
// ceiling that only catches a hang); whether done() holds then. A window
// of this process that stays on the screen covered by another of its
// windows that it belongs above (a menu under a form; TUnpaintedWindows)
// ends it within a minute, false, the window named on standard error.
// serve is one turn of the loop that serves them: by default the
// screen's events handled as they come, for at most 50 ms.
bool ServeScreenUntil(const std::function<bool()>& done, const std::function<void()>& serve = {});

// What ServeScreenUntil looks at, for a wait that runs inside the
// program's own loop (a modal form's, looked at by a timer's ticks): from
// its making, a window of this process covered by another of its windows
// that it belongs above, within a minute.
class TCoveredWindowsWatch {
public:
  TCoveredWindowsWatch();

  // Looked at now and then as the wait goes on: true, the window named on
  // standard error, once one has stayed covered; true from then on.
  bool Blocked();

private:
  TUnpaintedWindows fUnpainted;
  bool fBlocked = false;
};

}  // namespace qm::platform::testing
