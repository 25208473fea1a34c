// The window of a plot row's positions (the lemma-forms window), opened by
// a double click on the plot page of the real program on a screen with a
// window manager: its heading row across the top, the positions in lines
// below it, as many as the window holds, more once the person makes it
// larger, the rest reached by the wheel; opened again from another row, it
// comes to the front.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/gtk/program_on_screen.h"
#include "tests/platform/ui/ink_rows.h"
#include "tests/platform/ui/ui_test_files.h"

namespace qm::platform::testing {
namespace {

namespace fs = std::filesystem;

// Each key word of the study list stands this many times in the text: more
// positions than a window of them shows at once.
constexpr int32_t kRepeats = 100;
// From the main window's top left: the plot cells of the plot page's
// second and third rows (the first two key words'), and the second row's
// key word, left of where the window of positions opens.
constexpr int kPlotCellX = 500, kSecondRowY = 135, kThirdRowY = 154;
constexpr int kKeyWordCellX = 100;
// The positions' two headings are two and one inches wide (96 pixels to
// the inch on the virtual screen): the lines' ink stands within them.
constexpr int32_t kHeadingsWidth = 3 * 96;
// A window that shows fewer lines than this is not one a person reads.
constexpr int32_t kReadableLines = 15;
// How much larger the person makes the window.
constexpr int kWider = 100, kTaller = 200;

// What the window shows, in a picture of the screen at the window's place:
// the colour at its top left and how far down that colour goes (the
// heading row), whether it reaches across the window, the lines of ink
// below it within the headings' width, and a digest of those lines'
// pixels.
struct TPositionsShown {
  TColor heading_colour = 0;
  int32_t heading = 0;
  bool heading_across = false;
  std::vector<TInkRow> lines;
  uint64_t look = 0;
};

TPositionsShown PositionsShown(const TBitmap& screen, const TRect& window) {
  TPositionsShown shown;
  shown.heading_colour = screen.Pixel(window.Left + 2, window.Top + 1);
  int32_t below = window.Top;
  while (below < window.Bottom && screen.Pixel(window.Left + 2, below) == shown.heading_colour) ++below;
  shown.heading = below - window.Top;
  shown.heading_across = screen.Pixel(window.Right - 3, window.Top + 1) == shown.heading_colour;
  const TRect list{window.Left, below, std::min(window.Right, window.Left + kHeadingsWidth), window.Bottom};
  std::map<TColor, int32_t> counts;
  uint64_t look = 14695981039346656037ull;
  for (int32_t y = list.Top; y < list.Bottom; ++y)
    for (int32_t x = list.Left; x < list.Right; ++x) {
      ++counts[screen.Pixel(x, y)];
      look = (look ^ screen.Pixel(x, y)) * 1099511628211ull;
    }
  shown.look = look;
  if (counts.empty()) return shown;
  const auto commonest =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  shown.lines = InkRows(screen, list, commonest->first);
  return shown;
}

// The window shows the heading row it showed when it opened.
bool ShowsItsHeading(const TPositionsShown& shown, const TPositionsShown& opened) {
  return shown.heading_colour == opened.heading_colour && shown.heading == opened.heading && shown.heading_across;
}

class LemmaFormsOnScreen : public ProgramOnScreen {
protected:
  // The window's place on the screen.
  std::optional<TRect> PlaceOf(const std::string& window) const {
    const auto place = fScreen.WindowPlace(window);
    const auto size = fScreen.WindowSize(window);
    if (!place || !size) return std::nullopt;
    return TRect{place->first, place->second, place->first + size->first, place->second + size->second};
  }

  // Pictures the screen until the window's place shows what wanted says;
  // what it showed last.
  TPositionsShown WaitUntilShown(const std::string& window, const std::string& name,
                                 const std::function<bool(const TPositionsShown&)>& wanted) {
    const fs::path png = fFolder / (name + ".png");
    TPositionsShown shown;
    const bool seen = fScreen.WaitForPicture(
        png,
        [&](const fs::path& picture) {
          const std::optional<TRect> place = PlaceOf(window);
          if (!place) return false;
          shown = PositionsShown(ReadPng(picture.string()), *place);
          return wanted(shown);
        },
        kWindowMs);
    KeepPicture(png);
    EXPECT_TRUE(seen) << name << ": a heading row of " << shown.heading << " pixels ("
                      << (shown.heading_across ? "across" : "not across") << " the window) over "
                      << shown.lines.size() << " lines";
    return shown;
  }
};

TEST_F(LemmaFormsOnScreen, APlotRowsPositionsShowUnderTheirHeadingsInAWindowThatFollowsItsSize) {
  TWindowManager manager(fScreen);
  if (!manager.Running()) GTEST_SKIP() << "openbox is not installed";
  std::ofstream(fFolder / "run.qmscript") << RepeatedKeyWordsScript(kRepeats) << "page plot\n"
                                                                               "wait-idle\n";
  TProgramRun program(fScreen, fFolder, {}, {{"QM_SCRIPT", (fFolder / "run.qmscript").string()}, {"QM_OUT", fFolder.string()}});
  const std::string main = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(main.empty()) << "no main window; the program said: " << program.Errors();
  ASSERT_TRUE(program.WaitForErrors("script done", kWindowMs)) << program.Errors();

  ASSERT_TRUE(fScreen.DoubleClick(main, kPlotCellX, kSecondRowY));
  const std::string positions = fScreen.WaitForWindow("^Plot of ", kWindowMs);
  ASSERT_FALSE(positions.empty()) << "no window of positions; the program said: " << program.Errors();
  // Opened: the heading row across the top, as many lines below it as the
  // window holds, each a position under the first heading and its share
  // of the text under the second.
  const TPositionsShown opened = WaitUntilShown(positions, "positions-opened", [](const TPositionsShown& shown) {
    return shown.heading > 0 && shown.heading_across && static_cast<int32_t>(shown.lines.size()) >= kReadableLines;
  });
  ASSERT_FALSE(HasFailure());
  const std::optional<TRect> place = PlaceOf(positions);
  ASSERT_TRUE(place.has_value());
  EXPECT_GE(place->Width(), kHeadingsWidth) << "narrower than its headings";
  EXPECT_LT(opened.heading, 40) << "the heading row takes the window";
  for (const TInkRow& line : opened.lines) {
    EXPECT_LT(line.left - place->Left, 2 * kHeadingsWidth / 3) << "a line without its position, at " << line.top;
    EXPECT_GT(line.right - place->Left, 2 * kHeadingsWidth / 3) << "a line without its share, at " << line.top;
  }
  const int32_t pitch = opened.lines[1].top - opened.lines[0].top;
  EXPECT_LT(place->Bottom - opened.lines.back().bottom, 2 * pitch) << "the lines stop short of the window's bottom";

  // Made larger, the window shows more lines, down to its new bottom, and
  // the heading row still reaches across it.
  ASSERT_TRUE(fScreen.Run("xdotool windowsize --sync " + positions + " " + std::to_string(place->Width() + kWider) +
                          " " + std::to_string(place->Height() + kTaller))
                  .has_value());
  const auto more_lines = static_cast<int32_t>(opened.lines.size()) + kTaller / pitch - 1;
  const TPositionsShown grown = WaitUntilShown(positions, "positions-larger", [&](const TPositionsShown& shown) {
    return ShowsItsHeading(shown, opened) && static_cast<int32_t>(shown.lines.size()) >= more_lines;
  });

  // The wheel over the lines brings later positions: the lines in view
  // change under the same heading row.
  ASSERT_TRUE(fScreen.Run("xdotool mousemove --window " + positions + " 100 200 click 5").has_value());
  WaitUntilShown(positions, "positions-scrolled", [&](const TPositionsShown& shown) {
    return ShowsItsHeading(shown, opened) && shown.look != grown.look;
  });

  // The main window, clicked, comes over the window of positions; the
  // next row's positions, double-clicked, bring that window to the front
  // again.
  ASSERT_TRUE(fScreen.Click(main, kKeyWordCellX, kSecondRowY, false));
  WaitUntilShown(positions, "positions-behind",
                 [&](const TPositionsShown& shown) { return !ShowsItsHeading(shown, opened); });
  ASSERT_TRUE(fScreen.DoubleClick(main, kPlotCellX, kThirdRowY));
  WaitUntilShown(positions, "positions-in-front-again", [&](const TPositionsShown& shown) {
    return ShowsItsHeading(shown, opened) && shown.lines.size() == grown.lines.size();
  });
  // Closed, the program asks about its unsaved key words and ends.
  ASSERT_TRUE(fScreen.PressKeys(main, "alt+x"));
  ASSERT_NO_FATAL_FAILURE(
      AnswerDialogs("^Confirm", 1, [this](const std::string& question) { return fScreen.PressKeys(question, "alt+n"); }));
  ExpectEnded(program);
}

}  // namespace
}  // namespace qm::platform::testing
