// Typing a word on a page of the real program's main window, on a screen,
// as a person does: a click on a row, then the word's first letters; the
// chosen row moves to the row of that word, on every page whose rows are
// words (the key words, their plot, links and clusters).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/platform/gtk/program_on_screen.h"
#include "tests/platform/ui/ui_test_files.h"

namespace qm::platform::testing {
namespace {

namespace fs = std::filesystem;

// How many times each key word stands in the study text.
constexpr int kTypedRepeats = 20;

// From the main window's top left: the page tabs; the word cells of the
// grids' rows (row 1 the first below the headings), a little below each
// row's top, above the letters.
constexpr int kTabsY = 63;
constexpr int kWordCellX = 100, kFirstRowTop = 102, kRowPitch = 19;
constexpr TColor kUnchosen = 0xFFFFFF;

int RowTop(int row) { return kFirstRowTop + kRowPitch * (row - 1); }

// A page, where its tab stands, and the row that "gam" chooses there:
// GAMMA's, or the first cluster that begins with it. The plot page's first
// row is the overall plot's.
struct TTypingCase {
  const char* page;
  int tab_x;
  int chosen;
};

const TTypingCase kPages[] = {{"KWs", 31, 3}, {"plot", 84, 4}, {"links", 139, 3}, {"clusters", 202, 5}};

class TypingToFindOnScreen : public ProgramOnScreen {
protected:
  // Pictures the screen until the main window's word cells show what
  // wanted says of them (given the colour of a row's cell); true once they
  // do.
  bool WaitForRows(const std::string& main, const std::string& name,
                   const std::function<bool(const std::function<TColor(int row)>&)>& wanted) {
    const auto place = fScreen.WindowPlace(main);
    if (!place) return false;
    const fs::path png = fFolder / (name + ".png");
    const bool seen = fScreen.WaitForPicture(
        png,
        [&](const fs::path& picture) {
          const TBitmap screen = ReadPng(picture.string());
          return wanted([&](int row) { return screen.Pixel(place->first + kWordCellX, place->second + RowTop(row)); });
        },
        kWindowMs);
    KeepPicture(png);
    return seen;
  }
};

TEST_F(TypingToFindOnScreen, TypingAWordOnAPageChoosesItsRow) {
  // Each page is made as the script turns to it, before the person types.
  std::ofstream(fFolder / "run.qmscript") << RepeatedKeyWordsScript(kTypedRepeats) << "page plot\n"
                                                                                   "wait-idle\n"
                                                                                   "page links\n"
                                                                                   "wait-idle\n"
                                                                                   "page clusters\n"
                                                                                   "wait-idle\n";
  TProgramRun program(fScreen, fFolder, {}, {{"QM_SCRIPT", (fFolder / "run.qmscript").string()}, {"QM_OUT", fFolder.string()}});
  const std::string main = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(main.empty()) << "no main window; the program said: " << program.Errors();
  ASSERT_TRUE(program.WaitForErrors("script done", kWindowMs)) << program.Errors();
  for (const TTypingCase& c : kPages) {
    SCOPED_TRACE(c.page);
    // The second row clicked: its cell takes the colour of the chosen row.
    ASSERT_TRUE(fScreen.Click(main, c.tab_x, kTabsY, false));
    ASSERT_TRUE(fScreen.Click(main, kWordCellX, RowTop(2) + kRowPitch / 2, false));
    TColor chosen = kUnchosen;
    ASSERT_TRUE(WaitForRows(main, std::string(c.page) + "-clicked", [&](const auto& colour_of) {
      chosen = colour_of(2);
      return chosen != kUnchosen && colour_of(c.chosen) == kUnchosen;
    })) << "the clicked row is not chosen";
    ASSERT_TRUE(fScreen.Type(main, "gam"));
    EXPECT_TRUE(WaitForRows(main, std::string(c.page) + "-typed", [&](const auto& colour_of) {
      return colour_of(c.chosen) == chosen && colour_of(2) != chosen;
    })) << "row " << c.chosen << " is not chosen";
  }
}

}  // namespace
}  // namespace qm::platform::testing
