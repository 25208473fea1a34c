// A window left alone on the screen is quiet: once shown, a grid is not
// painted again until something in it is invalidated, and then once.
#include <gtest/gtest.h>

#include <string>

#include "platform/gtk/screen_display.h"
#include "platform/window/clock.h"
#include "platform/window/display_backend.h"
#include "platform/window/draw_grid.h"
#include "platform/window/form.h"
#include "tests/platform/gtk/program_on_screen.h"

namespace qm::platform::testing {
namespace {

// A stretch of the message loop's waits with nothing happening: long
// enough for a window that repaints on its own to do so many times over.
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
    WaitIdle(kQuietStretchMs);
  }
  if (before != grid.paints) return "the idle grid is painted without end";
  WaitIdle(kQuietStretchMs);
  std::string wrong;
  if (grid.paints != before)
    wrong += "painted " + std::to_string(grid.paints - before) + " times with nothing invalidated; ";
  before = grid.paints;
  grid.InvalidateRow(3);
  for (const int64_t end = SystemClock().NowMs() + kWindowMs; grid.paints == before && SystemClock().NowMs() < end;)
    DisplayBackend()->Wait(SystemClock().NowMs() + 50);
  WaitIdle(kQuietStretchMs);
  if (grid.paints != before + 1)
    wrong += "painted " + std::to_string(grid.paints - before) + " times for one invalidated row; ";
  return wrong;
}

TEST(QuietScreen, AnIdleGridIsPaintedOnlyWhenInvalidatedAndThenOnce) {
  const TVirtualScreen screen("800x600x24");
  if (!screen.Running()) GTEST_SKIP() << "no virtual screen";
  EXPECT_EQ(RunInChild([&screen] { return PaintsOfAnIdleGrid(screen); }, kWindowMs * 3), "");
}

}  // namespace
}  // namespace qm::platform::testing
