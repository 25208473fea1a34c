// A window left alone on the screen is quiet: once shown, a grid is not
// painted again until something in it is invalidated, and then once.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <sys/resource.h>

#include <string>

#include "platform/gtk/screen_display.h"
#include "platform/window/application.h"
#include "platform/window/clock.h"
#include "platform/window/display_backend.h"
#include "platform/window/draw_grid.h"
#include "platform/window/form.h"
#include "platform/window/timer.h"
#include "tests/platform/gtk/program_on_screen.h"

namespace qm::platform::testing {
namespace {

// A stretch of the message loop's waits with nothing happening: long
// enough for a window that repaints on its own to do so many times over.
// It follows a round trip to the server, so that it never has to wait for
// the server's answers, however busy the machine.
constexpr int64_t kQuietStretchMs = 600;

class TPaintCountingGrid final : public TDrawGrid {
public:
  int paints = 0;

protected:
  void Paint(TCanvas& canvas, const TRect& area) override {
    ++paints;
    TDrawGrid::Paint(canvas, area);
  }
};

// The loop's waits, as the program waits when idle, for ms.
void WaitIdle(int64_t ms) {
  const int64_t end = SystemClock().NowMs() + ms;
  while (SystemClock().NowMs() < end) DisplayBackend()->Wait(end);
}

// A round trip to the server: every event it owes this process for what
// was asked so far (a mapping, an exposure) is in hand afterwards.
void SyncWithTheServer() { gdk_display_sync(gdk_display_get_default()); }

// The window system caught up with, then the loop's waits for a quiet
// stretch, in which the events in hand are handled and drawn.
void Settle() {
  SyncWithTheServer();
  WaitIdle(kQuietStretchMs);
}

// Whether a window of this process with that title is mapped.
bool WindowMapped(const char* title) {
  GList* windows = gtk_window_list_toplevels();
  bool mapped = false;
  for (GList* window = windows; window != nullptr; window = window->next)
    mapped |= gtk_widget_get_mapped(GTK_WIDGET(window->data)) &&
              g_strcmp0(gtk_window_get_title(GTK_WINDOW(window->data)), title) == 0;
  g_list_free(windows);
  return mapped;
}

std::string PaintsOfAnIdleGrid(const TVirtualScreen& screen) {
  UseScreen(screen);
  const TScreenDisplay display;
  if (!display.OnScreen()) return "not on the screen";
  TForm form;
  form.Caption = u"Quiet";
  form.SetBounds(0, 0, 400, 300);
  auto& grid = form.Create<TPaintCountingGrid>();
  grid.SetParent(&form);
  grid.SetBounds(0, 0, 400, 300);
  grid.SetColCount(4);
  grid.SetRowCount(200);
  grid.SetFixedRows(1);
  form.Show();
  for (const int64_t end = SystemClock().NowMs() + kWindowMs; grid.paints == 0 && SystemClock().NowMs() < end;)
    DisplayBackend()->Wait(SystemClock().NowMs() + 50);
  if (grid.paints == 0) return "the grid was never painted";
  // The window's coming up (mapping, focus, sizing) may paint it a few
  // times; then it settles.
  int before = -1;
  for (const int64_t end = SystemClock().NowMs() + kWindowMs; before != grid.paints && SystemClock().NowMs() < end;) {
    before = grid.paints;
    Settle();
  }
  if (before != grid.paints) return "the idle grid is painted without end";
  Settle();
  std::string wrong;
  if (grid.paints != before)
    wrong += "painted " + std::to_string(grid.paints - before) + " times with nothing invalidated; ";
  before = grid.paints;
  grid.InvalidateRow(3);
  for (const int64_t end = SystemClock().NowMs() + kWindowMs; grid.paints == before && SystemClock().NowMs() < end;)
    DisplayBackend()->Wait(SystemClock().NowMs() + 50);
  Settle();
  if (grid.paints != before + 1)
    wrong += "painted " + std::to_string(grid.paints - before) + " times for one invalidated row; ";
  return wrong;
}

TEST(QuietScreen, AnIdleGridIsPaintedOnlyWhenInvalidatedAndThenOnce) {
  const TVirtualScreen screen("800x600x24");
  if (!screen.Running()) GTEST_SKIP() << "no virtual screen";
  EXPECT_EQ(RunInChild([&screen] { return PaintsOfAnIdleGrid(screen); }, kWindowMs * 3), "");
}

// The processor time this process has used, in milliseconds.
int64_t ProcessorMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

// A dialog owned by the main window, left open once it is up: the loop
// waits for the desktop instead of setting the window's owner again and
// again, each setting an event that woke it for the next.
std::string ProcessorOfAnOpenDialog(const TVirtualScreen& screen) {
  UseScreen(screen);
  const TScreenDisplay display;
  if (!display.OnScreen()) return "not on the screen";
  TApplication application;
  TForm& main_form = application.CreateForm<TForm>();
  main_form.Caption = u"Owner";
  main_form.SetBounds(0, 0, 400, 300);
  main_form.Show();
  TForm dialog;
  dialog.Caption = u"Owned";
  dialog.SetBounds(0, 0, 200, 100);
  TTimer settled;
  TTimer end;
  int64_t at_start = 0;
  // Up means mapped, then the server caught up with, then a stretch for
  // the drawing that follows: the measure starts only then.
  bool synced = false;
  settled.SetInterval(kQuietStretchMs);
  settled.OnTimer = [&] {
    if (!synced) {
      if (WindowMapped("Owned")) {
        SyncWithTheServer();
        synced = true;
      }
      return;
    }
    settled.SetEnabled(false);
    at_start = ProcessorMs();
    end.SetEnabled(true);
  };
  end.SetInterval(2 * kQuietStretchMs);
  end.SetEnabled(false);
  int64_t used = -1;
  end.OnTimer = [&] {
    end.SetEnabled(false);
    used = ProcessorMs() - at_start;
    dialog.ModalResult = mrOk;
  };
  settled.SetEnabled(true);
  dialog.ShowModal();
  if (used < 0) return "the dialog was not left open";
  // A loop that never waits uses all of the stretch; a quiet one next to none.
  if (used > kQuietStretchMs / 2)
    return "the open dialog used " + std::to_string(used) + " ms of processor in " + std::to_string(2 * kQuietStretchMs) + " ms";
  return "";
}

TEST(QuietScreen, AnOpenDialogLeavesTheProcessorAlone) {
  const TVirtualScreen screen("800x600x24");
  if (!screen.Running()) GTEST_SKIP() << "no virtual screen";
  EXPECT_EQ(RunInChild([&screen] { return ProcessorOfAnOpenDialog(screen); }, kWindowMs * 3), "");
}

}  // namespace
}  // namespace qm::platform::testing
