// The source-text page on a (virtual) screen: key words made from a text
// whose key word BETA stands near its top and far down it; on the page the
// first is shown reached, and a click on the status bar's ">" scrolls the
// text to the second, shown reached three words into its line. A text
// whose first key word stands far below its first screenful opens with
// that word in view and the page's own status.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "platform/rt/utf.h"
#include "tests/platform/gtk/program_on_screen.h"
#include "tests/platform/ui/colour_box.h"
#include "tests/platform/ui/ui_test_files.h"

namespace qm::platform::testing {
namespace {

namespace fs = std::filesystem;

// The key word reached, in the plain text's colour on orange.
constexpr TColor kReachedBackground = 0x0099FF;
// The status bar's ">" (its eighth panel, a quarter of an inch wide after
// four and a quarter inches of panels), from the window's bottom left.
constexpr int kNextArrowX = 96 * 17 / 4 + 12, kNextArrowFromBottom = 10;
// At least as wide as "river river river ".
constexpr int kThreeWords = 3 * 20;

using TBox = TColourBox;

TBox ReachedIn(const fs::path& png) { return BoxOfColour(ReadPng(png.string()), kReachedBackground); }

std::string TextOfTwoPlaces() {
  std::string text;
  for (int line = 0; line < 200; ++line)
    text += line == 5 ? "beta stone.\n" : line == 150 ? "river river river beta stone.\n" : "river stone water field.\n";
  return text;
}

// BETA first stands below the first screenful of the page, at the start of
// its line, with its second place on the next line.
constexpr int kFirstBetaLine = 200;
std::string TextOfALateFirstPlace() {
  std::string text;
  for (int line = 0; line < kFirstBetaLine + 40; ++line)
    text += line == kFirstBetaLine ? "beta stone.\n" : line == kFirstBetaLine + 1 ? "beta water.\n" : "river stone water field.\n";
  return text;
}

// What each panel of the main window's status bar said last before the
// snapshot of the picture named, from the script's transcript.
std::map<int, std::string> PanelsAtSnapshot(const fs::path& folder, const std::string& picture) {
  std::map<int, std::string> panels;
  std::ifstream transcript(folder / "transcript.txt");
  const std::regex panel("status REzuzOdeZadaz panel ([0-9]+): \"(.*)\"");
  std::smatch m;
  for (std::string line; std::getline(transcript, line);) {
    if (line.find("snapshot of ") != std::string::npos && line.find(picture) != std::string::npos) break;
    if (std::regex_search(line, m, panel)) panels[std::stoi(m[1])] = m[2];
  }
  return panels;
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
  // The screen drawn after the program's own picture, the key word reached.
  TBox first;
  const bool first_shown = fScreen.WaitForPicture(
      fFolder / "before.png", [&](const fs::path& png) { return (first = ReachedIn(png)).Found(); }, kWindowMs);
  KeepPicture(fFolder / "before.png");
  ASSERT_TRUE(first_shown) << "the first key word is not shown reached; the program said: " << program.Errors();

  ASSERT_TRUE(fScreen.Click(window, kNextArrowX, kNextArrowFromBottom, true));
  // The lines around the two look alike: the picture tells the text
  // scrolled by where the reached word stands in its line.
  TBox second;
  const bool second_shown = fScreen.WaitForPicture(
      fFolder / "after.png",
      [&](const fs::path& png) {
        second = ReachedIn(png);
        return second.Found() && second.left - first.left >= kThreeWords;
      },
      kWindowMs);
  KeepPicture(fFolder / "after.png");
  ASSERT_TRUE(second_shown) << "the second key word, three words into its line, is not scrolled into view and "
                               "shown reached; the program said: "
                            << program.Errors();
  // Closed, the program asks to save the key words made: not saved.
  ASSERT_TRUE(fScreen.PressKeys(window, "alt+x"));
  ASSERT_NO_FATAL_FAILURE(AnswerDialogs(
      "^Confirm", 1, [this](const std::string& question) { return fScreen.PressKeys(question, "alt+n"); }));
  ExpectEnded(program);
}

// Turned to after the key words are made, the page shows the text's first
// key word reached though it stands far below the text's first screenful,
// and its status bar says this page's count, not the key-word page's.
TEST_F(SourceTextOnScreen, ThePageOpensOnItsFirstKeyWordFarDownWithItsOwnStatus) {
  const fs::path text = fFolder / "late.txt";
  std::ofstream(text) << TextOfALateFirstPlace();
  const fs::path study = SavedStudyWordList(fFolder / "late.lst", Utf8ToUtf16(text.string()));
  const fs::path reference = SavedReferenceWordList(fFolder / "corpus.lst");
  std::ofstream(fFolder / "run.qmscript") << "command 8\n"
                                              "set TFormStartWizardK.ElFileNameEditTexts " + study.string() + "\n"
                                              "set TFormStartWizardK.ElFileNameEditRefCorpus " + reference.string() + "\n"
                                              "click TFormStartWizardK.Make1Button\n"
                                              "wait-idle\n"
                                              "page \"source text\"\n"
                                              "snapshot REzuzOdeZadaz opened.png\n";
  TProgramRun program(fScreen, fFolder, {},
                      {{"QM_SCRIPT", (fFolder / "run.qmscript").string()}, {"QM_OUT", fFolder.string()}});
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  ASSERT_TRUE(WaitForFile(fFolder / "opened.png", kWindowMs))
      << "the script did not reach the page; the program said: " << program.Errors();
  TBox first;
  const bool first_shown = fScreen.WaitForPicture(
      fFolder / "opened-screen.png", [&](const fs::path& png) { return (first = ReachedIn(png)).Found(); },
      kWindowMs);
  KeepPicture(fFolder / "opened-screen.png");
  ASSERT_TRUE(first_shown) << "the first key word, far down the text, is not scrolled into view; the program said: "
                           << program.Errors();
  // Whole in view: the page's background shows a row above it and the
  // second BETA, at the start of the next line, in the key words' look
  // just below it; and no other word is reached.
  const TBitmap screen = ReadPng((fFolder / "opened-screen.png").string());
  const int row = first.bottom - first.top + 1;
  const TColor page = screen.Pixel(first.right + 4 * row, first.top + row / 2);
  EXPECT_EQ(screen.Pixel((first.left + first.right) / 2, first.top - 2), page) << "hit 1 is cut at the page's top";
  const TColor behind_second = screen.Pixel(first.left + 2, first.bottom + row / 2);
  EXPECT_NE(behind_second, page) << "the second BETA is not drawn just below the first";
  EXPECT_NE(behind_second, kReachedBackground);
  // The status bar: the first reached of two found; nothing the key-word
  // page said (its entries and row) stays.
  const std::map<int, std::string> panels = PanelsAtSnapshot(fFolder, "opened.png");
  EXPECT_EQ(panels.count(0) ? panels.at(0) : "", "1");
  EXPECT_EQ(panels.count(1) ? panels.at(1) : "", "2 found");
  for (const auto& [panel, said] : panels)
    EXPECT_TRUE(said.find("entries") == std::string::npos && said.find("Row") == std::string::npos)
        << "panel " << panel << " still says \"" << said << "\"";
  ASSERT_TRUE(fScreen.PressKeys(window, "alt+x"));
  ASSERT_NO_FATAL_FAILURE(AnswerDialogs(
      "^Confirm", 1, [this](const std::string& question) { return fScreen.PressKeys(question, "alt+n"); }));
  ExpectEnded(program);
}

}  // namespace
}  // namespace qm::platform::testing
