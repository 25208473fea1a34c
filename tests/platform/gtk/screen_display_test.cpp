// Which display the program chooses at start-up from its environment.
#include "platform/gtk/screen_display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/window/display_backend.h"

namespace qm::platform {
namespace {

TEST(ScreenDisplay, TheEnvironmentChoosesTheScreenOrHeadless) {
  struct TCase {
    const char* display;
    const char* wayland_display;
    const char* platform;
    bool screen;
  };
  const TCase cases[] = {
      {":0", nullptr, nullptr, true},          {nullptr, "wayland-0", nullptr, true},
      {nullptr, nullptr, nullptr, false},      {"", "", nullptr, false},
      {":0", nullptr, "headless", false},      {nullptr, "wayland-0", "headless", false},
      {":0", nullptr, "", true},               {":0", nullptr, "screen", true},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ScreenWanted(c.display, c.wayland_display, c.platform), c.screen)
        << (c.display ? c.display : "(unset)") << " " << (c.wayland_display ? c.wayland_display : "(unset)") << " "
        << (c.platform ? c.platform : "(unset)");
}

// Asked for headless, the program stays headless even on a desktop, and
// leaves the message loop without a screen to wait through.
TEST(ScreenDisplay, HeadlessWhenAskedForEvenOnADesktop) {
  ::setenv("QM_PLATFORM", "headless", 1);
  const TScreenDisplay display;
  EXPECT_FALSE(display.OnScreen());
  EXPECT_EQ(DisplayBackend(), nullptr);
}

// A screen that cannot be opened is said on standard error, and the
// program goes on headless.
TEST(ScreenDisplay, AScreenThatCannotBeOpenedFallsBackToHeadless) {
  ::unsetenv("QM_PLATFORM");
  ::unsetenv("WAYLAND_DISPLAY");
  ::setenv("DISPLAY", "unix:/nonexistent-qm-display/:999", 1);
  ::testing::internal::CaptureStderr();
  const TScreenDisplay display;
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(display.OnScreen());
  EXPECT_EQ(DisplayBackend(), nullptr);
  EXPECT_NE(said.find("cannot be opened"), std::string::npos) << said;
}

}  // namespace
}  // namespace qm::platform
