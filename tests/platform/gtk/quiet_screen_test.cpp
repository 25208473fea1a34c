// A window left alone on the screen is quiet: once shown, a grid is not
// painted again until something in it is invalidated, and then once; the
// loop of a window with controls, and of an open dialog, comes to rest,
// with nothing of its own left to wake it. Each is seen at rest, never
// after a stretch of time.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "platform/gtk/gtk_backend.h"
#include "platform/gtk/screen_display.h"
#include "platform/rt/utf.h"
#include "platform/window/application.h"
#include "platform/window/display_backend.h"
#include "platform/window/draw_grid.h"
#include "platform/window/form.h"
#include "platform/window/label.h"
#include "platform/window/list_box.h"
#include "platform/window/spin_edit.h"
#include "platform/window/timer.h"
#include "tests/platform/gtk/forms_in_process.h"
#include "tests/platform/gtk/program_on_screen.h"
#include "tests/platform/gtk/windows_in_process.h"

namespace qm::platform::testing {
namespace {

class TPaintCountingGrid final : public TDrawGrid {
public:
  int paints = 0;

protected:
  void Paint(TCanvas& canvas, const TRect& area) override {
    ++paints;
    TDrawGrid::Paint(canvas, area);
  }
};

// A round trip to the server: every event it owes this process for what
// was asked so far (a mapping, an exposure) is in hand afterwards.
void SyncWithTheServer() { gdk_display_sync(gdk_display_get_default()); }

// What GLib's loop has of its own to wake it: a source ready now, one that
// will be after a time (a timeout, the next frame's painting), or nothing,
// so that only something from outside (the server's events, on their file
// descriptor) wakes it. Found by one pass of the loop done by hand that
// polls no descriptor; what is ready is dispatched.
enum class TArmed : uint8_t { Nothing, Now, Later };

TArmed ArmedSources() {
  GMainContext* context = g_main_context_default();
  g_main_context_acquire(context);
  gint priority = 0;
  const bool ready = g_main_context_prepare(context, &priority);
  std::vector<GPollFD> descriptors(16);
  gint timeout = -1;
  gint count = g_main_context_query(context, priority, &timeout, descriptors.data(), static_cast<gint>(descriptors.size()));
  if (count > static_cast<gint>(descriptors.size())) {
    descriptors.resize(count);
    count = g_main_context_query(context, priority, &timeout, descriptors.data(), count);
  }
  for (GPollFD& descriptor : descriptors) descriptor.revents = 0;
  if (g_main_context_check(context, priority, descriptors.data(), count)) g_main_context_dispatch(context);
  g_main_context_release(context);
  return ready || timeout == 0 ? TArmed::Now : timeout > 0 ? TArmed::Later : TArmed::Nothing;
}

// Far more times than a window coming up and drawing itself wakes the loop;
// a loop that sets itself going again reaches it.
constexpr int kMostWakeUps = 1000;

// The wake-ups of the idle program's loop until it comes to rest: each
// pass brings the windows in step, as the loop does before it waits, then
// lets what is armed fire. kMostWakeUps when it never rests.
int WakeUpsUntilQuiet(gtk::TGtkBackend& backend) {
  for (int woken = 0; woken < kMostWakeUps; ++woken) {
    backend.UpdateWindows(false);
    switch (ArmedSources()) {
      case TArmed::Nothing: return woken;
      case TArmed::Now: break;
      case TArmed::Later: g_main_context_iteration(nullptr, TRUE); break;
    }
  }
  return kMostWakeUps;
}

// The window system and the loop brought to rest, as an idle program
// waits: the server's events owed are in hand and handled, and the loop
// has nothing of its own left to wake it. False when it never rests.
bool Settle(gtk::TGtkBackend& backend) {
  for (int round = 0; round < kMostWakeUps; ++round) {
    SyncWithTheServer();
    if (WakeUpsUntilQuiet(backend) >= kMostWakeUps) return false;
    SyncWithTheServer();
    if (!g_main_context_pending(nullptr)) return true;
  }
  return false;
}

// The paints of a grid left alone, then with one row invalidated.
std::string PaintsOfAnIdleGrid(const TVirtualScreen& screen) {
  UseScreen(screen);
  const TScreenDisplay display;
  if (!display.OnScreen()) return "not on the screen";
  auto* backend = dynamic_cast<gtk::TGtkBackend*>(DisplayBackend());
  if (backend == nullptr) return "not the screen's backend";
  TForm form;
  form.Caption = u"Quiet";
  form.SetBounds(0, 0, 400, 300);
  auto& grid = Placed<TPaintCountingGrid>(form, 0, 0, 400, 300);
  grid.SetColCount(4);
  grid.SetRowCount(200);
  grid.SetFixedRows(1);
  form.Show();
  ServeScreenUntil([&grid] { return grid.paints != 0; });
  if (grid.paints == 0) return "the grid was never painted";
  // The window's coming up (mapping, focus, sizing) may paint it a few
  // times; then it comes to rest, which a grid that paints itself again and
  // again never does.
  if (!Settle(*backend)) return "the idle grid is painted without end";
  const int before = grid.paints;
  grid.InvalidateRow(3);
  ServeScreenUntil([&grid, before] { return grid.paints != before; });
  if (!Settle(*backend)) return "the grid is painted without end after one invalidated row";
  if (grid.paints != before + 1)
    return "painted " + std::to_string(grid.paints - before) + " times for one invalidated row";
  return "";
}

TEST(QuietScreen, AnIdleGridIsPaintedOnlyWhenInvalidatedAndThenOnce) {
  const TVirtualScreen screen("800x600x24");
  if (!screen.Running()) GTEST_SKIP() << "no virtual screen";
  EXPECT_EQ(RunInChild([&screen] { return PaintsOfAnIdleGrid(screen); }, kWindowMs * 3), "");
}

// A dialog owned by the main window, left open once it is up: the loop
// waits for the desktop instead of setting the window's owner again and
// again, each setting an event that woke it for the next; a loop that rests
// uses no processor.
std::string WakeUpsOfAnOpenDialog(const TVirtualScreen& screen) {
  UseScreen(screen);
  const TScreenDisplay display;
  if (!display.OnScreen()) return "not on the screen";
  auto* backend = dynamic_cast<gtk::TGtkBackend*>(DisplayBackend());
  if (backend == nullptr) return "not the screen's backend";
  TApplication application;
  ShownOwner(application);
  TForm dialog;
  dialog.Caption = u"Owned";
  dialog.SetBounds(0, 0, 200, 100);
  // Looks from inside the dialog's loop, once its window is up.
  TTimer look;
  look.SetInterval(50);
  std::string result = "the dialog was not left open";
  TCoveredWindowsWatch covered;
  look.OnTimer = [&] {
    if (covered.Blocked()) {
      result = "a window stayed covered (named above)";
      dialog.ModalResult = mrAbort;
      return;
    }
    if (MappedWindow("Owned") == nullptr) return;
    look.SetEnabled(false);
    result = Settle(*backend) ? "" : "the open dialog's loop never rests";
    dialog.ModalResult = mrOk;
  };
  dialog.ShowModal();
  return result;
}

TEST(QuietScreen, AnOpenDialogLeavesTheProcessorAlone) {
  const TVirtualScreen screen("800x600x24");
  if (!screen.Running()) GTEST_SKIP() << "no virtual screen";
  EXPECT_EQ(RunInChild([&screen] { return WakeUpsOfAnOpenDialog(screen); }, kWindowMs * 3), "");
}

// A form with the controls of the columns form's groups (a spin box with
// bounds, a list with its chosen item scrolled to, a label), shown, the
// server caught up with: its loop comes to rest.
std::string WakeUpsOfAnIdleForm(const TVirtualScreen& screen) {
  UseScreen(screen);
  const TScreenDisplay display;
  if (!display.OnScreen()) return "not on the screen";
  // An edit's blinking caret, which stops by itself, is the desktop's
  // choice: left out, the count is the program's own.
  g_object_set(gtk_settings_get_default(), "gtk-cursor-blink", FALSE, nullptr);
  auto* backend = dynamic_cast<gtk::TGtkBackend*>(DisplayBackend());
  if (backend == nullptr) return "not the screen's backend";
  TForm form;
  form.Caption = u"Resting";
  form.SetBounds(0, 0, 300, 260);
  auto& places = Placed<TSpinEdit>(form, 10, 10, 100, 30);
  places.SetMaxValue(255);
  places.SetValue(2);
  Placed<TLabel>(form, 120, 10, 100, 30).Caption = u"places";
  auto& colours = Placed<TListBox>(form, 10, 50, 200, 160);
  for (int i = 0; i < 18; ++i) colours.Items.Add(u"colour " + Utf8ToUtf16(std::to_string(i)));
  colours.SetItemIndex(17);
  colours.SetTopIndex(17);
  form.Show();
  if (!ServeScreenUntil([] { return MappedWindow("Resting") != nullptr; })) return "the form was never shown";
  SyncWithTheServer();
  const int woken = WakeUpsUntilQuiet(*backend);
  if (woken >= kMostWakeUps) return "the idle form's loop never rests: woken " + std::to_string(woken) + " times";
  return "";
}

TEST(QuietScreen, TheLoopOfAnIdleFormWithControlsComesToRest) {
  const TVirtualScreen screen("800x600x24");
  if (!screen.Running()) GTEST_SKIP() << "no virtual screen";
  EXPECT_EQ(RunInChild([&screen] { return WakeUpsOfAnIdleForm(screen); }, kWindowMs * 3), "");
}

}  // namespace
}  // namespace qm::platform::testing
