// The GTK windows of this process that in-process screen tests look at, and
// serving the screen until what a test waits for has happened.
#pragma once

#include <gtk/gtk.h>

#include <functional>

namespace qm::platform::testing {

// This process's mapped top-level window of that title; nullptr when none.
GtkWidget* MappedWindow(const char* title);

// Serves the screen's events until done() holds, for at most kWindowMs (a
// ceiling that only catches a hang); whether done() holds then. A window
// of this process that stays on the screen covered by another of its
// windows that it belongs above (a menu under a form; TUnpaintedWindows)
// ends it within a minute, false, the window named on standard error.
bool ServeScreenUntil(const std::function<bool()>& done);

}  // namespace qm::platform::testing
