// The menus of the real program open from the keyboard on a (virtual)
// screen, as in every application on the desktop, whatever control has the
// focus: Alt and the underlined letter of a menu's title opens that menu,
// the menu bar's key (F10) its first; the program's own Alt shortcut (Alt+X
// ends it) still comes first.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/gtk/program_on_screen.h"

namespace qm::platform::testing {
namespace {

// From the main window's top left: the menu bar's File title, and a strip
// of the grid's heading row (light blue) that a menu opened under a title
// covers with its items (white).
constexpr int kFileMenuX = 10;
constexpr int kCoveredY = 78, kCoveredWidth = 60, kCoveredHeight = 14;

TEST_F(ProgramOnScreen, TheMenusOpenFromTheKeyboard) {
  TProgramRun program(fScreen, fFolder, {SavedKeyWordList(fFolder / "whales.qkw")});
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  // The list shown, the grid has the focus and keeps the keys it is given.
  ASSERT_TRUE(fScreen.WaitForDrawing(window, kFirstFrequencyX, kFirstFrequencyY, kFirstFrequencyWidth,
                                     kFirstFrequencyHeight, kWindowMs));
  const auto place = fScreen.WindowPlace(window);
  ASSERT_TRUE(place.has_value());
  const struct {
    const char* keys;
    int title_x;
  } roads[] = {{"alt+f", kFileMenuX}, {"alt+c", kComputeMenuX}, {"F10", kFileMenuX}};
  for (const auto& road : roads) {
    SCOPED_TRACE(road.keys);
    // Menus stand over the window: they are seen in the screen's pictures.
    const int x = place->first + road.title_x, y = place->second + kCoveredY;
    const auto closed = fScreen.MeasureArea("root", x, y, kCoveredWidth, kCoveredHeight);
    ASSERT_TRUE(closed.has_value());
    ASSERT_TRUE(fScreen.PressKeys(window, road.keys));
    ASSERT_TRUE(fScreen.WaitForDrawing("root", x, y, kCoveredWidth, kCoveredHeight, kWindowMs, closed))
        << "no menu opened; the program said: " << program.Errors();
    const auto open = fScreen.MeasureArea("root", x, y, kCoveredWidth, kCoveredHeight);
    ASSERT_TRUE(open.has_value());
    // Escape closes the menu: the window shows again where it stood.
    ASSERT_TRUE(fScreen.PressKeys(window, "Escape"));
    ASSERT_TRUE(fScreen.WaitForDrawing("root", x, y, kCoveredWidth, kCoveredHeight, kWindowMs, open))
        << "the menu stayed open";
  }
  ExpectCleanExit(program, window);
}

}  // namespace
}  // namespace qm::platform::testing
