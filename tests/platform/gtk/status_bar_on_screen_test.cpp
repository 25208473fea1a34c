// The main window's status bar on the screen: with a list shown, the panel
// of the key-press mode in force (T, typing in, as the program starts) is
// lit in the desktop's selection colour and the other one (S) is not.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "tests/platform/gtk/program_on_screen.h"

namespace qm::platform::testing {
namespace {

// The T and S panels follow four panels of 1, 1, 1/2 and 1 inch at 96
// pixels an inch, each a quarter of an inch wide; their text line stands
// this far above the window's foot, inside its frame.
constexpr int kTypeInPanelX = 336, kSetPanelX = 360, kPanelWidth = 24;
constexpr int kFootTop = 18, kFootHeight = 12;

TEST_F(ProgramOnScreen, TheKeyPressModeInForceIsLitOnTheStatusBar) {
  const std::string file = SavedKeyWordList(fFolder / "whales.qkw");
  TProgramRun program(fScreen, fFolder, {file});
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  const auto size = fScreen.WindowSize(window);
  ASSERT_TRUE(size.has_value());
  const int foot = size->second - kFootTop;
  ASSERT_TRUE(fScreen.WaitForDrawing(window, kTypeInPanelX, foot, kPanelWidth, kFootHeight, kWindowMs));
  ExpectPicture("status-bar-type-in");
  const auto type_in = fScreen.MeasureArea(window, kTypeInPanelX + 2, foot, kPanelWidth - 4, kFootHeight);
  const auto set = fScreen.MeasureArea(window, kSetPanelX + 2, foot, kPanelWidth - 4, kFootHeight);
  ASSERT_TRUE(type_in.has_value() && set.has_value());
  // A lit panel is filled with the selection colour: far darker than the
  // bar's light grey, on which the unlit S stands.
  EXPECT_GT(set->mean - type_in->mean, 0.2) << "T " << type_in->mean << ", S " << set->mean;
  ExpectCleanExit(program, window);
}

}  // namespace
}  // namespace qm::platform::testing
