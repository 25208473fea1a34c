// The GTK windows of this process that in-process screen tests look at, and
// serving the screen until what a test waits for has happened.
#include "tests/platform/gtk/windows_in_process.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/window/clock.h"
#include "platform/window/display_backend.h"
#include "tests/platform/gtk/program_on_screen.h"

namespace qm::platform::testing {

GtkWidget* MappedWindow(const char* title) {
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* window = windows; window != nullptr; window = window->next)
    if (gtk_widget_get_mapped(GTK_WIDGET(window->data)) &&
        g_strcmp0(gtk_window_get_title(GTK_WINDOW(window->data)), title) == 0)
      found = GTK_WIDGET(window->data);
  g_list_free(windows);
  return found;
}

// This process's windows, served as the wait goes, paint; one covered by
// another of them that it belongs above never shows, and could only run out
// the ceiling.
TCoveredWindowsWatch::TCoveredWindowsWatch()
    : fUnpainted(std::getenv("DISPLAY") == nullptr ? "" : std::getenv("DISPLAY"),
                 TUnpaintedWindows::TWhose::ThisProcessToo) {}

bool TCoveredWindowsWatch::Blocked() {
  if (fBlocked) return true;
  if (const std::optional<TUnpaintedWindow> window = fUnpainted.Look()) {
    std::fprintf(stderr, "a window stays on the screen %s: \"%s\" (window %s, %s)%s\n", window->why.c_str(),
                 window->title.c_str(), window->window.c_str(), window->kind.c_str(), window->under.c_str());
    fBlocked = true;
  }
  return fBlocked;
}

bool ServeScreenUntil(const std::function<bool()>& done, const std::function<void()>& serve) {
  TCoveredWindowsWatch covered;
  for (const int64_t end = SystemClock().NowMs() + kWindowMs; !done() && SystemClock().NowMs() < end;) {
    if (serve)
      serve();
    else
      DisplayBackend()->Wait(SystemClock().NowMs() + 50);
    if (covered.Blocked()) return false;
  }
  return done();
}

}  // namespace qm::platform::testing
