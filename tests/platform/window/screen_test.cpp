// The screen's monitors: one that is the whole screen until a display says
// otherwise, the primary first, and the monitor a point lies on or nearest.
// The room left for windows inside the desktop's frame, whatever widths a
// window manager states.
#include "platform/window/screen.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/ui/canvas.h"

namespace qm::platform {
namespace {

// Checks the shared Screen() object and one free function that turns a number into a frame width.
// What is set on Screen() outlives a test, so the fixtures put it back: this one the monitors and
// the resolution, ScreenRoom the window frame. The expected room is worked out from the current
// work area, so those cases hold for whatever size the screen has.
class ScreenMonitors : public ::testing::Test {
protected:
  void TearDown() override {
    Screen().SetMonitors({});
    Screen().SetPixelsPerInch(kScreenPixelsPerInch);
  }
};

TEST_F(ScreenMonitors, WithoutADisplayTheWholeScreenIsTheOneMonitor) {
  EXPECT_EQ(Screen().MonitorCount(), 1);
  const TMonitor only = Screen().Monitors(0);
  EXPECT_EQ(only.BoundsRect, (TRect{0, 0, Screen().Width(), Screen().Height()}));
  EXPECT_EQ(only.WorkareaRect, Screen().WorkAreaRect());
  EXPECT_TRUE(only.Primary);
  EXPECT_EQ(Screen().PixelsPerInch(), 96);
}

TEST_F(ScreenMonitors, ThePrimaryComesFirstAndPointsFindTheirMonitor) {
  // The primary is passed second on purpose, so index 0 can only be right if SetMonitors moves it
  // to the front.
  const TMonitor left{{-1280, 0, 0, 1024}, {-1280, 0, 0, 1000}, false};
  const TMonitor primary{{0, 0, 1920, 1080}, {0, 32, 1920, 1080}, true};
  Screen().SetMonitors({left, primary});
  ASSERT_EQ(Screen().MonitorCount(), 2);
  EXPECT_TRUE(Screen().Monitors(0).Primary);
  EXPECT_EQ(Screen().Monitors(1).BoundsRect, left.BoundsRect);
  // Out of range: the primary.
  EXPECT_TRUE(Screen().Monitors(5).Primary);
  struct TCase {
    TPoint point;
    bool primary;
  };
  // A point off both monitors goes to the nearer one: x = -5000 is 3720 pixels from the left
  // monitor's edge at -1280 but 5000 from the primary's at 0. The point 0,0 is on the shared edge
  // and counts as the primary's, as a rectangle's right side lies outside it.
  const TCase cases[] = {{{10, 10}, true}, {{-10, 10}, false}, {{-5000, 500}, false}, {{5000, 2000}, true}, {{0, 0}, true}};
  for (const TCase& c : cases)
    EXPECT_EQ(Screen().MonitorAt(c.point).Primary, c.primary) << c.point.X << "," << c.point.Y;
}

TEST_F(ScreenMonitors, ADisplayWithoutAPrimaryAndANonsenseResolutionAreIgnored) {
  // A list with no primary is dropped whole, so the one monitor has the screen's own size and not
  // 800 by 600.
  Screen().SetMonitors({TMonitor{{0, 0, 800, 600}, {0, 0, 800, 600}, false}});
  EXPECT_EQ(Screen().MonitorCount(), 1);
  EXPECT_EQ(Screen().Monitors(0).BoundsRect, (TRect{0, 0, Screen().Width(), Screen().Height()}));
  Screen().SetPixelsPerInch(0);
  EXPECT_EQ(Screen().PixelsPerInch(), 96);
  Screen().SetPixelsPerInch(120);
  EXPECT_EQ(Screen().PixelsPerInch(), 120);
}

class ScreenRoom : public ::testing::Test {
protected:
  void TearDown() override { Screen().SetWindowFrame({}); }
};

TEST_F(ScreenRoom, TheRoomNeverEndsBeforeItBeginsNorOverflows) {
  constexpr int32_t kWidest = std::numeric_limits<int32_t>::max();
  const TRect work = Screen().WorkAreaRect();
  // The room keeps the work area's left and top and loses the sum of opposite widths: 1 + 1 across
  // and 20 + 5 down for the ordinary frame. Negative widths count as nothing, and a sum past the
  // work area gives an empty room. Two of the widest widths add up to more than 32 bits hold.
  const struct {
    const char* name;
    TRect frame;  // left, top, right, bottom widths
    TRect room;
  } cases[] = {
      {"no frame", {}, work},
      {"an ordinary frame", {1, 20, 1, 5}, {work.Left, work.Top, work.Right - 2, work.Bottom - 25}},
      {"negative widths", {-3, -3, -3, -3}, work},
      {"as wide as the screen", {work.Width() / 2, 0, work.Width() - work.Width() / 2, 0},
       {work.Left, work.Top, work.Left, work.Bottom}},
      {"wider than the screen", {work.Width(), work.Height(), 1, 1}, {work.Left, work.Top, work.Left, work.Top}},
      {"the widest widths", {kWidest, kWidest, kWidest, kWidest}, {work.Left, work.Top, work.Left, work.Top}},
  };
  for (const auto& c : cases) {
    Screen().SetWindowFrame(c.frame);
    EXPECT_EQ(Screen().RoomForWindows(), c.room) << c.name;
  }
}

TEST(FrameWidths, ACardinalIsReadWholeAndAsWideAsAnIntReaches) {
  constexpr int32_t kWidest = std::numeric_limits<int32_t>::max();
  const struct {
    long item;
    int32_t width;
  } cases[] = {
      {0, 0},
      {24, 24},
      {kWidest, kWidest},
      {0x80000000L, kWidest},
      {0xFFFFFFFFL, kWidest},
      // The same numbers with their sign bit copied above them.
      {static_cast<long>(std::numeric_limits<int32_t>::min()), kWidest},
      {-1L, kWidest},
  };
  for (const auto& c : cases) EXPECT_EQ(FrameWidthOfCardinal(c.item), c.width) << c.item;
}

}  // namespace
}  // namespace qm::platform
