// The keyboard layout the settings name, on an X11 desktop: switched to as
// the program starts when it is one of the desktop's layouts; when it is
// not, a dialog says so and the keyboard stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/gtk/keyboard_group.h"
#include "tests/platform/gtk/program_on_screen.h"

namespace qm::platform::testing {
namespace {

class KeyboardLayoutOnScreen : public ProgramOnScreen {
protected:
  // The desktop's layouts, and the one the settings name.
  void Configure(const std::string& desktop_layouts, const std::string& chosen) {
    ASSERT_TRUE(fScreen.Run("setxkbmap -layout " + desktop_layouts).has_value());
    ASSERT_EQ(LockedKeyboardGroup(fScreen.Display()), 0);
    std::filesystem::create_directories(Home());
    std::ofstream(Home() / "settings.txt") << "KeyboardChoice=" << chosen << "\n";
  }
};

TEST_F(KeyboardLayoutOnScreen, ALayoutOfTheDesktopIsSwitchedTo) {
  ASSERT_NO_FATAL_FAILURE(Configure("us,de", "de"));
  TProgramRun program(fScreen, fFolder, {SavedKeyWordList(fFolder / "whales.qkw")});
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  EXPECT_EQ(LockedKeyboardGroup(fScreen.Display()), 1);
  ExpectCleanExit(program, window);
}

TEST_F(KeyboardLayoutOnScreen, ALayoutTheDesktopLacksIsSaidOnce) {
  ASSERT_NO_FATAL_FAILURE(Configure("us,de", "fr"));
  TProgramRun program(fScreen, fFolder, {SavedKeyWordList(fFolder / "whales.qkw")});
  const std::string dialog = fScreen.WaitForWindow("^Error$", kWindowMs);
  ASSERT_FALSE(dialog.empty()) << "no message dialog; the program said: " << program.Errors();
  AnswerDialogs("^Error$", 1, [this](const std::string& shown) { return fScreen.Click(shown, -1, 10, true); });
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty());
  EXPECT_NE(program.Errors().find("\"fr\" of the settings is not one of the desktop's keyboard layouts"),
            std::string::npos)
      << program.Errors();
  EXPECT_EQ(LockedKeyboardGroup(fScreen.Display()), 0);
  ExpectCleanExit(program, window);
}

}  // namespace
}  // namespace qm::platform::testing
