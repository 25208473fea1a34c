// A modal form whose window another client destroys while GTK still works
// on it, once it is shown or as GTK first paints it: GTK's requests about
// the window (a cursor, a paint through a pixmap made for it), sent before
// it hears of the destruction, fail on the X server. The program goes on,
// the form closes as Cancel closes it, and shown again it gets a window of
// its own, painted as the form draws it.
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
#include "platform/window/draw_grid.h"
#include "platform/window/edit.h"
#include "platform/window/form.h"
#include "platform/window/list_box.h"
#include "platform/window/memo.h"
#include "platform/window/timer.h"
#include "tests/platform/gtk/forms_in_process.h"
#include "tests/platform/gtk/program_on_screen.h"
#include "tests/platform/gtk/windows_in_process.h"

namespace qm::platform::testing {
namespace {

constexpr const char* kDestroyedTitle = "Destroyed elsewhere";

// Where the form's grid is, and a part of its first cell, which it paints
// red, inside the cell's lines.
constexpr int kGridX = 220, kGridY = 10;
constexpr int kCellPartX = kGridX + 4, kCellPartY = kGridY + 4, kCellPartWidth = 40, kCellPartHeight = 16;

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

// What is wrong with the grid's first cell as the server shows it in the
// form's window: empty if all of its part is red.
std::string CellsPaintedWrong(GdkWindow* shown) {
  GdkPixbuf* picture = gdk_pixbuf_get_from_window(shown, kCellPartX, kCellPartY, kCellPartWidth, kCellPartHeight);
  if (picture == nullptr) return "no picture of the window shown again; ";
  const int stride = gdk_pixbuf_get_rowstride(picture), channels = gdk_pixbuf_get_n_channels(picture);
  const guchar* pixels = gdk_pixbuf_read_pixels(picture);
  int others = 0;
  for (int y = 0; y < kCellPartHeight; ++y)
    for (int x = 0; x < kCellPartWidth; ++x) {
      const guchar* pixel = pixels + y * stride + x * channels;
      if (pixel[0] != 255 || pixel[1] != 0 || pixel[2] != 0) ++others;
    }
  g_object_unref(picture);
  return others == 0 ? "" : std::to_string(others) + " pixels of the red cell not red, shown again; ";
}

// When the other client destroys the form's window.
enum class TDestroyed {
  // Once the window is mapped; then GTK sends it requests of its own.
  OnceShown,
  // As GTK begins to paint it for the first time: GTK goes on drawing its
  // controls, making what it draws them through for a window that is gone.
  AsPainted,
};

// The form's windows as GTK paints them: the first destroyed elsewhere as
// it is painted (when the moment says so), and whether a later one has
// been painted.
struct TPaintings {
  const std::string* display = nullptr;
  TDestroyed when = TDestroyed::OnceShown;
  unsigned long destroyed = 0;
  unsigned long painted_again = 0;
};

// The form's window and what is noted of its paintings, for its frame
// clock's signals.
struct TFormPaintings {
  GtkWidget* form;
  TPaintings* paintings;
};

// Called as the window's frame clock lays the window out, the first phase
// of each frame it paints: once mapped, the window is destroyed elsewhere
// (when the moment says so), and GTK goes on to paint it in this frame.
void OnLayingOut(GdkFrameClock*, gpointer data) {
  const auto& laid = *static_cast<TFormPaintings*>(data);
  TPaintings& paintings = *laid.paintings;
  if (!gtk_widget_get_mapped(laid.form) || paintings.destroyed != 0 || paintings.when != TDestroyed::AsPainted) return;
  paintings.destroyed = XWindowOf(gtk_widget_get_window(laid.form));
  DestroyWindowElsewhere(*paintings.display, paintings.destroyed);
}

// Called as the form's window is asked to draw itself.
gboolean OnDrawing(GtkWidget* form, cairo_t*, gpointer data) {
  auto& paintings = *static_cast<TPaintings*>(data);
  const unsigned long window = XWindowOf(gtk_widget_get_window(form));
  if (paintings.destroyed != 0 && window != paintings.destroyed) paintings.painted_again = window;
  return FALSE;
}

// Called as any widget is mapped, before it is: the form's window is
// followed as it is laid out and drawn from then on.
gboolean OnMapping(GSignalInvocationHint*, guint, const GValue* parameters, gpointer data) {
  auto* form = static_cast<GtkWidget*>(g_value_get_object(&parameters[0]));
  if (!GTK_IS_WINDOW(form) || g_strcmp0(gtk_window_get_title(GTK_WINDOW(form)), kDestroyedTitle) != 0) return TRUE;
  if (g_signal_handler_find(form, static_cast<GSignalMatchType>(G_SIGNAL_MATCH_FUNC | G_SIGNAL_MATCH_DATA), 0, 0,
                            nullptr, reinterpret_cast<gpointer>(OnDrawing), data) == 0)
    g_signal_connect(form, "draw", G_CALLBACK(OnDrawing), data);
  g_signal_connect_data(gdk_window_get_frame_clock(gtk_widget_get_window(form)), "layout", G_CALLBACK(OnLayingOut),
                        new TFormPaintings{form, static_cast<TPaintings*>(data)},
                        [](gpointer laid, GClosure*) { delete static_cast<TFormPaintings*>(laid); },
                        static_cast<GConnectFlags>(0));
  return TRUE;
}

std::string FormWhoseWindowIsDestroyedElsewhere(const TVirtualScreen& screen, TDestroyed when) {
  UseScreen(screen);
  const TScreenDisplay display;
  if (!display.OnScreen()) return "not on the screen";
  TApplication application;
  // No owner is shown when the form is destroyed as first painted: the form
  // is then the first window the process paints, so the graphics context
  // cairo makes to paint it, and keeps for the windows painted later, is
  // made while the window is gone.
  if (when == TDestroyed::OnceShown) ShownOwner(application);
  TForm dialog;
  dialog.Caption = u"Destroyed elsewhere";
  dialog.SetBounds(0, 0, 300, 260);
  Placed<TEdit>(dialog, 10, 10, 200, 24);
  auto& lines = Placed<TMemo>(dialog, 10, 40, 200, 80);
  lines.SetText(u"first\nsecond\nthird\nfourth\nfifth\nsixth");
  auto& items = Placed<TListBox>(dialog, 10, 130, 200, 100);
  for (const char16_t* item : {u"one", u"two", u"three", u"four", u"five", u"six", u"seven", u"eight"})
    items.Items.Add(item);
  items.SetItemIndex(6);
  auto& grid = Placed<TDrawGrid>(dialog, kGridX, kGridY, 70, 70);
  grid.OnDrawCell = [](TCanvas& canvas, int32_t, int32_t, const TRect& rect, TGridDrawState) {
    canvas.Brush.Color = clRed;
    canvas.FillRect(rect);
  };

  TPaintings paintings{&screen.Display(), when};
  const guint mapping = g_signal_lookup("map", GTK_TYPE_WIDGET);
  const gulong hook = g_signal_add_emission_hook(mapping, 0, OnMapping, &paintings, nullptr);
  // Each tick looks for the mapped window: destroyed once shown (when the
  // moment says so), then, once it has been shown and painted in a window
  // of its own and the painting's answers from the server read, its grid's
  // picture checked and the form answered.
  TTimer tick;
  tick.SetInterval(50);
  std::string painted_wrong;
  TCoveredWindowsWatch covered;
  tick.OnTimer = [&] {
    if (covered.Blocked()) {
      dialog.ModalResult = mrAbort;
      return;
    }
    GtkWidget* window = MappedFormWindow();
    if (window == nullptr) return;
    GdkWindow* shown = gtk_widget_get_window(window);
    if (paintings.destroyed == 0 && when == TDestroyed::OnceShown) {
      paintings.destroyed = XWindowOf(shown);
      DestroyElsewhereWhileGtkWorksOnIt(screen.Display(), shown);
    } else if (paintings.painted_again != 0 && paintings.painted_again == XWindowOf(shown)) {
      gdk_display_sync(gdk_window_get_display(shown));
      painted_wrong = CellsPaintedWrong(shown);
      dialog.ModalResult = mrOk;
    }
  };
  tick.SetEnabled(true);
  std::string wrong;
  if (const TModalResult result = dialog.ShowModal(); result != mrCancel)
    wrong += "closed with " + std::to_string(static_cast<int>(result)) + ", not as Cancel; ";
  if (const TModalResult result = dialog.ShowModal(); result != mrOk)
    wrong += "shown again, closed with " + std::to_string(static_cast<int>(result)) + "; ";
  if (covered.Blocked()) wrong += "a window stayed covered (named above); ";
  if (paintings.painted_again == 0) wrong += "not shown again in a window of its own; ";
  wrong += painted_wrong;
  g_signal_remove_emission_hook(mapping, hook);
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

class DestroyedElsewhere : public ::testing::TestWithParam<TDestroyed> {};

TEST_P(DestroyedElsewhere, AModalFormWhoseWindowIsDestroyedClosesAsCancelAndShowsAgain) {
  const TVirtualScreen screen("800x600x24");
  if (!screen.Running()) GTEST_SKIP() << "no virtual screen";
  const std::string said = RunInChild(
      [&screen] {
        return WithErrorsAfter([&screen] { return FormWhoseWindowIsDestroyedElsewhere(screen, GetParam()); });
      },
      kWindowMs * 3);
  EXPECT_EQ(said.substr(said.rfind('\n') + 1), "") << said;
  // GTK took the window down without a word.
  for (const char* complaint : kToolkitComplaints)
    EXPECT_EQ(said.find(complaint), std::string::npos) << complaint << " in " << said;
}

INSTANTIATE_TEST_SUITE_P(Moments, DestroyedElsewhere, ::testing::Values(TDestroyed::OnceShown, TDestroyed::AsPainted),
                         [](const ::testing::TestParamInfo<TDestroyed>& moment) {
                           return moment.param == TDestroyed::OnceShown ? "OnceShown" : "AsPainted";
                         });

}  // namespace
}  // namespace qm::platform::testing
