// The message loop with a screen behind it: it waits through the screen
// (whose events may change what a modal loop waits for), pumps the screen
// when long work yields, and wakes the screen's wait when a message is
// posted or the loop ends. A scripted screen stands in for the real one.
#include "platform/window/display_backend.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/window/message_loop.h"
#include "tests/platform/window/recording_window.h"

namespace qm::platform {
namespace {

using ::testing::ElementsAre;
using testing::TLog;
using testing::TRecordingWindow;

// Each wait runs the next scripted screen event; it records the deadlines
// it was given, and the pumps and wakes it got.
class TScriptedScreen final : public TDisplayBackend {
public:
  void Pump() override { ++pumps; }
  void Wait(std::optional<int64_t> deadline_ms) override {
    deadlines.push_back(deadline_ms);
    if (events.empty()) throw std::logic_error("the loop waited with nothing left to happen");
    const std::function<void()> event = events.front();
    events.erase(events.begin());
    event();
  }
  void Wake() override { ++wakes; }
  bool AtRest() override { return true; }

  std::vector<std::function<void()>> events;
  std::vector<std::optional<int64_t>> deadlines;
  int pumps = 0;
  int wakes = 0;
};

class DisplayBackendTest : public ::testing::Test {
protected:
  DisplayBackendTest() { SetDisplayBackend(&screen); }
  ~DisplayBackendTest() override { SetDisplayBackend(nullptr); }

  TScriptedScreen screen;
  TFakeClock clock;
  TMessageLoop loop{clock};
  TLog log;
  TRecordingWindow window{"w", log};
};

// A click on a modal dialog's button happens inside the screen's wait; the
// modal loop must see it without any message being posted.
TEST_F(DisplayBackendTest, AModalLoopEndsOnWhatAScreenEventChanged) {
  bool answered = false;
  screen.events = {[] {}, [&answered] { answered = true; }};
  EXPECT_TRUE(loop.RunModal([&answered] { return answered; }));
  EXPECT_EQ(screen.deadlines, (std::vector<std::optional<int64_t>>{std::nullopt, std::nullopt}));
}

TEST_F(DisplayBackendTest, PostingAndEndingWakeTheScreensWait) {
  EXPECT_TRUE(loop.Post(window.Handle(), 7));
  EXPECT_EQ(screen.wakes, 1);
  loop.Terminate();
  EXPECT_EQ(screen.wakes, 2);
}

TEST_F(DisplayBackendTest, TheScreensEventsAreHandledWhenLongWorkYields) {
  loop.Post(window.Handle(), 7);
  loop.ProcessMessages();
  EXPECT_EQ(screen.pumps, 1);
  EXPECT_THAT(log, ElementsAre("w:7"));
}

// A timer's moment is the screen's deadline; a message posted by a screen
// event is handled after the wait.
TEST_F(DisplayBackendTest, TheScreenWaitsUntilTheNextTimerAndPostsReachTheirWindow) {
  ASSERT_TRUE(loop.SetTimer(window.Handle(), 1, 250));
  screen.events = {[this] { loop.Post(window.Handle(), 9); }};
  int handled = 0;
  window.On(9, [&handled](TMessage&) { ++handled; });
  EXPECT_TRUE(loop.RunModal([&handled] { return handled > 0; }));
  EXPECT_EQ(screen.deadlines, (std::vector<std::optional<int64_t>>{250}));
  EXPECT_THAT(log, ElementsAre("w:9"));
}

}  // namespace
}  // namespace qm::platform
