// The foreground guard keeps the dialog before the program's older windows
// only.
#include "crashreport/report/dialog_foreground_guard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "dialog_test_support.h"
#include "facts_test_window_system.h"

namespace qm::crashreport {
namespace {

// Checks which foreground windows make the guard raise the dialog, using a fake window system that
// SetUp installs and TearDown removes again. The windows present before Start count as older ones;
// Tick then looks at the current foreground window and tells whether it stepped in.
class ForegroundGuard : public testing::TDialogFixture {
protected:
  void SetUp() override {
    TDialogFixture::SetUp();
    fWindows = std::make_shared<testing::TFakeWindowSystem>();
    const uint32_t self = static_cast<uint32_t>(getpid());
    fWindows->windows[1] = testing::TFakeWindow(self);      // the main window
    fWindows->windows[2] = testing::TFakeWindow(self + 1);  // another program
    fWindows->windows[9] = testing::TFakeWindow(self);      // the dialog
    InstallWindowSystem(fWindows);
  }
  void TearDown() override {
    InstallWindowSystem(nullptr);
    TDialogFixture::TearDown();
  }

  std::shared_ptr<testing::TFakeWindowSystem> fWindows;
};

TEST_F(ForegroundGuard, OnlyOlderWindowsOfTheProgramAreKeptBehind) {
  TForegroundGuard guard;
  guard.Start(9);
  EXPECT_EQ(ExceptionDialogState().GuardedDialog, 9u);
  // A window the program opens while the dialog runs.
  fWindows->windows[3] = testing::TFakeWindow(static_cast<uint32_t>(getpid()));

  struct TCase {
    TWindowHandle front;
    bool topMost;
    bool raised;
  };
  // Only window 1 leads to a raise, and not in top-most mode. Window 2 has another process id, 3
  // came after Start, 9 is the dialog itself, and 0 means no foreground window.
  const TCase cases[] = {
      {1, false, true}, {1, true, false}, {2, false, false},
      {3, false, false}, {9, false, false}, {0, false, false},
  };
  for (const TCase& c : cases) {
    fWindows->foreground = c.front;
    ExceptionDialogState().TopMostMode = c.topMost;
    EXPECT_EQ(guard.Tick(), c.raised) << c.front << " " << c.topMost;
  }
  guard.Stop();
  EXPECT_EQ(ExceptionDialogState().GuardedDialog, 0u);
  // This is the situation that raised the dialog above; after Stop it must have no effect.
  fWindows->foreground = 1;
  ExceptionDialogState().TopMostMode = false;
  EXPECT_FALSE(guard.Tick());
}

}  // namespace
}  // namespace qm::crashreport
