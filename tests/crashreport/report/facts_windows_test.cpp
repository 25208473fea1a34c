// Window functions over a fake window layer, and the headless layer's
// "no window" answers.
#include "crashreport/report/facts_windows.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "facts_test_window_system.h"

namespace qm::crashreport {
namespace {

using testing::TFakeWindow;
using testing::TInstalledFakeWindows;
using testing::kOwnPid;

const uint32_t kOtherPid = kOwnPid + 1;

class WindowFunctions : public ::testing::Test {
protected:
  TInstalledFakeWindows installed;
  testing::TFakeWindowSystem& windows = *installed.fake;

  void SetUp() override { windows.desktop = 1; windows.windows[1] = TFakeWindow{0, true, false, TWindowRect{0, 0, 1920, 1080}}; }
  void Add(TWindowHandle handle, TFakeWindow window) { windows.windows[handle] = std::move(window); }
};

TEST_F(WindowFunctions, ProcessWindowsBoundsIsMinusOneWithoutVisibleWindows) {
  Add(10, TFakeWindow{kOwnPid, false, false, TWindowRect{5, 5, 50, 50}});
  Add(11, TFakeWindow{kOtherPid, true, false, TWindowRect{5, 5, 50, 50}});
  Add(12, TFakeWindow{kOwnPid, true, false, TWindowRect{5, 5, 5, 50}});  // no width
  EXPECT_EQ(ProcessWindowsBounds(kOwnPid), (TWindowRect{-1, -1, -1, -1}));
}

TEST_F(WindowFunctions, ProcessWindowsBoundsHoldsEveryVisibleWindowOfTheProcess) {
  Add(10, TFakeWindow{kOwnPid, true, false, TWindowRect{100, 200, 300, 400}});
  EXPECT_EQ(ProcessWindowsBounds(kOwnPid), (TWindowRect{100, 200, 300, 400}));
  Add(11, TFakeWindow{kOwnPid, true, false, TWindowRect{-50, 250, 120, 900}});
  Add(12, TFakeWindow{kOtherPid, true, false, TWindowRect{-500, -500, 5000, 5000}});
  EXPECT_EQ(ProcessWindowsBounds(kOwnPid), (TWindowRect{-50, 200, 300, 900}));
}

TEST_F(WindowFunctions, MainWindowCandidateRules) {
  const TWindowRect area{0, 0, 100, 100};
  struct TCase {
    const char* name;
    TFakeWindow window;
    bool expected;
  };
  // Window 2 is the hidden application window, 3 an ordinary top-level
  // window, 4 a tool window owned by nobody, 5 a tool window owned by 3.
  Add(2, TFakeWindow{kOwnPid, false, false, area, 0, kApplicationWindowClass});
  Add(3, TFakeWindow{kOtherPid, false, false, area, 0, "Form"});
  Add(4, TFakeWindow{kOtherPid, false, false, area, 0, "Tool", true});
  Add(5, TFakeWindow{kOtherPid, false, false, area, 3, "Tool", true});
  const TCase cases[] = {
      {"plain visible window", {kOwnPid, true, false, area}, true},
      {"invisible", {kOwnPid, false, false, area}, false},
      {"no rectangle", {kOwnPid, true, false, std::nullopt}, false},
      {"no height", {kOwnPid, true, false, TWindowRect{0, 0, 100, 0}}, false},
      {"owned by the desktop", {kOwnPid, true, false, area, 1}, true},
      {"owned by the application window", {kOwnPid, true, false, area, 2}, true},
      {"owned by an ordinary window", {kOwnPid, true, false, area, 3}, false},
      {"owned by an unowned tool window", {kOwnPid, true, false, area, 4}, true},
      {"owned by a tool window that has an owner", {kOwnPid, true, false, area, 5}, false},
      {"tool window", {kOwnPid, true, false, area, 0, "", true, false}, false},
      {"tool window that is also an app window", {kOwnPid, true, false, area, 0, "", true, true}, true},
  };
  for (const TCase& c : cases) {
    Add(20, c.window);
    EXPECT_EQ(IsMainWindowCandidate(20), c.expected) << c.name;
  }
}

TEST_F(WindowFunctions, MainWindowIsTheFirstCandidateOfTheProcess) {
  Add(10, TFakeWindow{kOwnPid, false, false, TWindowRect{0, 0, 10, 10}});
  Add(11, TFakeWindow{kOtherPid, true, false, TWindowRect{0, 0, 10, 10}});
  Add(12, TFakeWindow{kOwnPid, true, false, TWindowRect{0, 0, 10, 10}});
  Add(13, TFakeWindow{kOwnPid, true, false, TWindowRect{0, 0, 10, 10}});
  EXPECT_EQ(MainWindowOfProcess(kOwnPid), 12u);
  EXPECT_EQ(MainWindowOfProcess(kOtherPid + 5), 0u);
}

TEST_F(WindowFunctions, IDEWindowIsFoundByItsClassInTheGivenProcessOnly) {
  Add(10, TFakeWindow{kOtherPid, false, false, std::nullopt, 0, kIDEWindowClass});
  EXPECT_TRUE(ProcessHasIDEWindow(kOtherPid));
  EXPECT_FALSE(ProcessHasIDEWindow(kOwnPid));
  EXPECT_FALSE(ProcessHasIDEWindow(0));
}

TEST_F(WindowFunctions, RestoreMainWindowOnlyWhenItIsMinimised) {
  Add(10, TFakeWindow{kOwnPid, true, false, TWindowRect{0, 0, 10, 10}});
  RestoreMainWindow();
  EXPECT_TRUE(windows.calls.empty());
  windows.windows[10].iconic = true;
  RestoreMainWindow();
  EXPECT_EQ(windows.calls, (std::vector<std::string>{"restore", "pump", "show", "front"}));
}

TEST_F(WindowFunctions, NewWindowsAreThoseMissingFromTheSnapshot) {
  Add(10, TFakeWindow{kOwnPid});
  Add(11, TFakeWindow{kOtherPid});
  SnapshotProcessWindows(ProcessWindowsSnapshot());
  EXPECT_EQ(ProcessWindowsSnapshot(), (std::vector<TWindowHandle>{10}));
  Add(12, TFakeWindow{kOwnPid});
  EXPECT_FALSE(IsNewWindow(10));
  EXPECT_TRUE(IsNewWindow(12));
  EXPECT_TRUE(IsOwnProcessWindow(12));
  EXPECT_FALSE(IsOwnProcessWindow(11));
}

TEST_F(WindowFunctions, PlacementCentresAndRoundsTowardZero) {
  Add(10, TFakeWindow{kOwnPid, true, false, TWindowRect{0, 0, 101, 51}});
  CenterInWorkArea(10, TWindowRect{10, 20, 310, 220});
  EXPECT_EQ(windows.windows[10].rect, (TWindowRect{109, 94, 210, 145}));
  // Wider than the area: the offset is negative and rounds toward zero.
  Add(11, TFakeWindow{kOwnPid, true, false, TWindowRect{0, 0, 105, 10}});
  CenterInWorkArea(11, TWindowRect{0, 0, 100, 10});
  EXPECT_EQ(windows.windows[11].rect, (TWindowRect{-2, 0, 103, 10}));
  GrowWindowHeight(11, 7);
  EXPECT_EQ(windows.windows[11].rect, (TWindowRect{-2, 0, 103, 17}));
}

TEST_F(WindowFunctions, ActiveMonitorAndCorners) {
  windows.monitors = {TWindowRect{0, 0, 1920, 1080}, TWindowRect{1920, 0, 3840, 1200}};
  windows.primaryWorkArea = TWindowRect{0, 0, 1920, 1040};
  Add(10, TFakeWindow{kOwnPid, true, false, TWindowRect{2000, 100, 2100, 200}});
  windows.foreground = 10;
  EXPECT_EQ(ActiveMonitorWorkArea(), (TWindowRect{1920, 0, 3840, 1200}));
  windows.foreground = 0;
  EXPECT_EQ(ActiveMonitorWorkArea(), (TWindowRect{0, 0, 1920, 1080}));

  TWindowRect spanning{100, 100, 2000, 300};
  EXPECT_TRUE(MonitorBoundsOfCorners(spanning));
  EXPECT_EQ(spanning, (TWindowRect{0, 0, 3840, 1200}));
  TWindowRect outside{-900, -900, -800, -800};
  EXPECT_FALSE(MonitorBoundsOfCorners(outside));
  EXPECT_EQ(outside, (TWindowRect{-900, -900, -800, -800}));
}

TEST_F(WindowFunctions, CentringOnTheActiveMonitorSetsTheSize) {
  windows.monitors = {TWindowRect{0, 0, 1920, 1080}, TWindowRect{1920, 0, 3840, 1200}};
  Add(10, TFakeWindow{kOwnPid, true, false, TWindowRect{2000, 100, 2100, 200}});
  Add(20, TFakeWindow{kOwnPid, true, false, TWindowRect{0, 0, 10, 10}});
  const struct {
    TWindowHandle foreground;
    TWindowRect placed;
  } cases[] = {
      {10, TWindowRect{2670, 450, 3089, 750}},  // the foreground window's monitor
      {0, TWindowRect{750, 390, 1169, 690}},    // none: the desktop's
  };
  for (const auto& c : cases) {
    windows.foreground = c.foreground;
    CenterOnActiveMonitor(20, 419, 300);
    EXPECT_EQ(windows.windows[20].rect, c.placed) << c.foreground;
  }
}

TEST_F(WindowFunctions, DialogItemTextIsTheWindowsText) {
  Add(30, TFakeWindow{kOwnPid});
  windows.windows[30].text = "steps to reproduce\r\nline two";
  EXPECT_EQ(ReadDialogItemText(30), "steps to reproduce\r\nline two");
  EXPECT_EQ(ReadDialogItemText(31), "");
}

TEST_F(WindowFunctions, ClipboardGetsTextButNotAnEmptyOne) {
  CopyTextToClipboard("");
  EXPECT_FALSE(windows.clipboard.has_value());
  CopyTextToClipboard("report");
  EXPECT_EQ(windows.clipboard, "report");
}

TEST(HeadlessWindows, AnswerNoWindow) {
  EXPECT_EQ(MainWindowOfProcess(uint32_t(getpid())), 0u);
  EXPECT_EQ(ProcessWindowsBounds(uint32_t(getpid())), (TWindowRect{-1, -1, -1, -1}));
  TWindowRect rect{1, 2, 3, 4};
  EXPECT_FALSE(MonitorBoundsOfCorners(rect));
  EXPECT_EQ(rect, (TWindowRect{1, 2, 3, 4}));
  RestoreMainWindow();
  PumpOneMessage();
  CopyTextToClipboard("nowhere");
}

}  // namespace
}  // namespace qm::crashreport
