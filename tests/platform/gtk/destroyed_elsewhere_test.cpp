// A modal form whose window another client destroys while GTK still works
// on it: GTK's requests about the window (a cursor, a paint through a
// pixmap made for it), sent before it hears of the destruction, fail on
// the X server. The program goes on, the form closes as Cancel closes it,
// and shown again it gets a window of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/gtk/screen_display.h"
#include "platform/window/application.h"
#include "platform/window/edit.h"
#include "platform/window/form.h"
#include "platform/window/timer.h"
#include "tests/platform/gtk/forms_in_process.h"
#include "tests/platform/gtk/program_on_screen.h"
#include "tests/platform/gtk/windows_in_process.h"

namespace qm::platform::testing {
namespace {

constexpr const char* kDestroyedTitle = "Destroyed elsewhere";

// The form's window, once it is mapped; else nothing.
GtkWidget* MappedFormWindow() { return MappedWindow(kDestroyedTitle); }

// The window destroyed by a connection of another client, the server done
// with it before this goes on; then, before GTK hears of it, the requests
// it sends a window it still takes for shown.
void DestroyElsewhereWhileGtkWorksOnIt(const std::string& display_name, GdkWindow* shown) {
  DestroyWindowElsewhere(display_name, XWindowOf(shown));
  GdkCursor* cursor = gdk_cursor_new_from_name(gdk_window_get_display(shown), "wait");
  gdk_window_set_cursor(shown, cursor);
  g_object_unref(cursor);
  cairo_surface_t* similar = gdk_window_create_similar_surface(shown, CAIRO_CONTENT_COLOR, 50, 50);
  cairo_t* painting = cairo_create(similar);
  cairo_paint(painting);
  cairo_destroy(painting);
  cairo_surface_destroy(similar);
  // The server's answers read now, ahead of the destruction's own event.
  gdk_display_sync(gdk_window_get_display(shown));
}

std::string FormWhoseWindowIsDestroyedElsewhere(const TVirtualScreen& screen) {
  UseScreen(screen);
  const TScreenDisplay display;
  if (!display.OnScreen()) return "not on the screen";
  TApplication application;
  ShownOwner(application);
  TForm dialog;
  dialog.Caption = u"Destroyed elsewhere";
  dialog.SetBounds(0, 0, 300, 120);
  Placed<TEdit>(dialog, 10, 10, 200, 24);

  // Each tick looks for the mapped window; the first time it is there, it
  // is destroyed elsewhere, the second time the dialog is answered.
  TTimer tick;
  tick.SetInterval(50);
  unsigned long destroyed = 0, shown_again = 0;
  tick.OnTimer = [&] {
    GtkWidget* window = MappedFormWindow();
    if (window == nullptr) return;
    GdkWindow* shown = gtk_widget_get_window(window);
    if (destroyed == 0) {
      destroyed = XWindowOf(shown);
      DestroyElsewhereWhileGtkWorksOnIt(screen.Display(), shown);
    } else if (shown_again == 0 && XWindowOf(shown) != destroyed) {
      shown_again = XWindowOf(shown);
      dialog.ModalResult = mrOk;
    }
  };
  tick.SetEnabled(true);
  std::string wrong;
  if (const TModalResult result = dialog.ShowModal(); result != mrCancel)
    wrong += "closed with " + std::to_string(static_cast<int>(result)) + ", not as Cancel; ";
  if (const TModalResult result = dialog.ShowModal(); result != mrOk)
    wrong += "shown again, closed with " + std::to_string(static_cast<int>(result)) + "; ";
  if (shown_again == 0) wrong += "not shown again in a window of its own; ";
  return wrong;
}

// What this process wrote on its standard error (where GLib's messages
// go) while body ran, then on a line of its own what body returned.
std::string WithErrorsAfter(const std::function<std::string()>& body) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("qm-destroyed-elsewhere-" + std::to_string(::getpid()) + ".txt");
  const int kept = dup(STDERR_FILENO);
  const int written = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  dup2(written, STDERR_FILENO);
  close(written);
  std::string result = body();
  dup2(kept, STDERR_FILENO);
  close(kept);
  std::ifstream in(file);
  std::stringstream errors;
  errors << in.rdbuf();
  std::filesystem::remove(file);
  return errors.str() + "\n" + result;
}

TEST(DestroyedElsewhere, AModalFormWhoseWindowIsDestroyedWhileGtkWorksOnItClosesAsCancel) {
  const TVirtualScreen screen("800x600x24");
  if (!screen.Running()) GTEST_SKIP() << "no virtual screen";
  const std::string said = RunInChild(
      [&screen] { return WithErrorsAfter([&screen] { return FormWhoseWindowIsDestroyedElsewhere(screen); }); },
      kWindowMs * 3);
  EXPECT_EQ(said.substr(said.rfind('\n') + 1), "") << said;
  // GTK took the window down without a word.
  for (const char* complaint : kToolkitComplaints)
    EXPECT_EQ(said.find(complaint), std::string::npos) << complaint << " in " << said;
}

}  // namespace
}  // namespace qm::platform::testing
