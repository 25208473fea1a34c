// The source-text page on a (virtual) screen: key words made from a text
// whose key word BETA stands near its top and far down it; on the page the
// first is shown reached, and a click on the status bar's ">" scrolls the
// text to the second, shown reached three words into its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/rt/utf.h"
#include "tests/platform/gtk/program_on_screen.h"
#include "tests/platform/ui/ui_test_files.h"

namespace qm::platform::testing {
namespace {

namespace fs = std::filesystem;

// The key word reached, in the plain text's colour on orange.
constexpr TColor kReachedBackground = 0x0099FF;
// The status bar's ">" (its eighth panel, a quarter of an inch wide after
// four and a quarter inches of panels), from the window's bottom left.
constexpr int kNextArrowX = 96 * 17 / 4 + 12, kNextArrowFromBottom = 10;
// The page's text, below the tabs and above the status bar.
constexpr int kTextX = 10, kTextY = 80, kTextWidth = 600, kTextHeight = 300;
// At least as wide as "river river river ".
constexpr int kThreeWords = 3 * 20;

struct TBox {
  int left = 1 << 20, top = -1, right = -1;
  bool Found() const { return top >= 0; }
};

TBox ReachedIn(const fs::path& png) {
  const TBitmap picture = ReadPng(png.string());
  TBox box;
  for (int32_t y = 0; y < picture.Height(); ++y)
    for (int32_t x = 0; x < picture.Width(); ++x) {
      if (picture.Pixel(x, y) != kReachedBackground) continue;
      if (box.top < 0) box.top = y;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
    }
  return box;
}

std::string TextOfTwoPlaces() {
  std::string text;
  for (int line = 0; line < 200; ++line)
    text += line == 5 ? "beta stone.\n" : line == 150 ? "river river river beta stone.\n" : "river stone water field.\n";
  return text;
}

class SourceTextOnScreen : public ProgramOnScreen {};

TEST_F(SourceTextOnScreen, TheNextArrowScrollsToTheNextKeyWord) {
  const fs::path text = fFolder / "river.txt";
  std::ofstream(text) << TextOfTwoPlaces();
  const fs::path study = SavedStudyWordList(fFolder / "river.lst", Utf8ToUtf16(text.string()));
  const fs::path reference = SavedReferenceWordList(fFolder / "corpus.lst");
  std::ofstream(fFolder / "run.qmscript") << "command 8\n"
                                              "set TFormStartWizardK.ElFileNameEditTexts " + study.string() + "\n"
                                              "set TFormStartWizardK.ElFileNameEditRefCorpus " + reference.string() + "\n"
                                              "click TFormStartWizardK.Make1Button\n"
                                              "wait-idle\n"
                                              "page \"source text\"\n"
                                              "snapshot REzuzOdeZadaz source-text-reached.png\n";
  TProgramRun program(fScreen, fFolder, {},
                      {{"QM_SCRIPT", (fFolder / "run.qmscript").string()}, {"QM_OUT", fFolder.string()}});
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  ASSERT_TRUE(WaitForFile(fFolder / "source-text-reached.png", kWindowMs))
      << "the script did not reach the page; the program said: " << program.Errors();
  // The screen drawn once more after the program's own picture.
  ASSERT_TRUE(fScreen.WaitForDrawing(window, kTextX, kTextY, kTextWidth, kTextHeight, kWindowMs));
  ASSERT_TRUE(fScreen.Screenshot(fFolder / "before.png"));
  const TBox first = ReachedIn(fFolder / "before.png");
  ASSERT_TRUE(first.Found()) << "the first key word is not shown reached";

  const auto before = fScreen.MeasureArea(window, kTextX, kTextY, kTextWidth, kTextHeight);
  ASSERT_TRUE(before.has_value());
  ASSERT_TRUE(fScreen.Click(window, kNextArrowX, kNextArrowFromBottom, true));
  // The text is drawn again and scrolled as the view lays it out: each
  // change of the page is looked at until the second shows reached.
  TBox second;
  for (auto seen = before; seen.has_value();) {
    if (!fScreen.WaitForDrawing(window, kTextX, kTextY, kTextWidth, kTextHeight, kWindowMs, seen)) break;
    seen = fScreen.MeasureArea(window, kTextX, kTextY, kTextWidth, kTextHeight);
    ASSERT_TRUE(fScreen.Screenshot(fFolder / "after.png"));
    second = ReachedIn(fFolder / "after.png");
    if (second.Found() && second.left - first.left >= kThreeWords) break;
  }
  KeepPicture(fFolder / "before.png");
  KeepPicture(fFolder / "after.png");
  ASSERT_TRUE(second.Found()) << "the second key word is not scrolled into view; the program said: "
                              << program.Errors();
  EXPECT_GE(second.left - first.left, kThreeWords) << "the second stands three words into its line";
  ExpectCleanExit(program, window);
}

}  // namespace
}  // namespace qm::platform::testing
