// The source-text page on a (virtual) screen: key words made from a text
// whose key word BETA stands near its top and far down it; on the page the
// first is shown reached, and a click on the status bar's ">" scrolls the
// text to the second, shown reached three words into its line. A text
// whose first key word stands far below its first screenful opens with
// that word in view and the page's own status. The Details window's
// viewer shows a text with its hits highlighted where the text holds
// them, and copies the word reached.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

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
// From a window's right edge: left of the scroll bar, right of a short
// line's text.
constexpr int kRightOfTheText = 40;
// Pixels the view's size and the text's places may be rounded by.
constexpr int kRounding = 2;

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

class SourceTextOnScreen : public ProgramOnScreen {
protected:
  // Writes the script that makes the key words of a text through the
  // wizard, turns to the source-text page and pictures the window there.
  fs::path ScriptToTheSourceTextPage(const std::string& name, const std::string& text, const std::string& picture) {
    const fs::path file = fFolder / (name + ".txt");
    std::ofstream(file) << text;
    const fs::path study = SavedStudyWordList(fFolder / (name + ".lst"), Utf8ToUtf16(file.string()));
    const fs::path reference = SavedReferenceWordList(fFolder / "corpus.lst");
    const fs::path script = fFolder / "run.qmscript";
    std::ofstream(script) << "command 8\n"
                             "set TFormStartWizardK.ElFileNameEditTexts " + study.string() + "\n"
                             "set TFormStartWizardK.ElFileNameEditRefCorpus " + reference.string() + "\n"
                             "click TFormStartWizardK.Make1Button\n"
                             "wait-idle\n"
                             "page \"source text\"\n"
                             "snapshot REzuzOdeZadaz " + picture + "\n";
    return script;
  }

  // The settings, script and answers that have the program, given a text,
  // list the places of `word` in the Details window and open the first in
  // the viewer; the program's environment.
  std::vector<std::pair<std::string, std::string>> ScriptToTheDetailsViewer(const std::string& word) {
    const fs::path reference = SavedReferenceWordList(fFolder / "corpus.lst");
    std::ofstream(Home() / "keywords_settings.txt") << "reference_corpus = \"" << reference.string() << "\"\n";
    std::ofstream(fFolder / "run.qmscript") << "set REzuzOdeZadaz.ElComboBoxTyping " << word << "\n"
                                                "command 6\n"
                                                "choose 1\n";
    // Find Files, no texts chosen, offers the key words' own text.
    std::ofstream(fFolder / "run.answers") << "_QMNoTextsChosenSoUseTheseXY yes\n";
    return {{"QM_SCRIPT", (fFolder / "run.qmscript").string()},
            {"QM_ANSWERS", (fFolder / "run.answers").string()},
            {"QM_OUT", fFolder.string()}};
  }

  // The viewer of the text, its window, once the program so started shows
  // it (and the Details window), its status bar saying how many places
  // were found; empty when it does not show.
  std::string WaitForTheDetailsViewer(TProgramRun& program, const fs::path& text, const std::string& found) {
    // Few of the text's words are in the reference corpus: the warning
    // comes while the text's key words are made, before the script runs,
    // and is the person's to answer.
    AnswerDialogs("^Warning$", 1, [this](const std::string& warning) { return fScreen.PressKeys(warning, "Return"); });
    if (HasFatalFailure()) return {};
    EXPECT_FALSE(fScreen.WaitForWindow("^Details$", kWindowMs).empty()) << "no Details window";
    const std::string viewer = fScreen.WaitForWindow("^" + text.string() + "$", kWindowMs);
    EXPECT_FALSE(viewer.empty()) << "no viewer titled with the text; the program said: " << program.Errors();
    if (!viewer.empty()) {
      EXPECT_TRUE(program.WaitForErrors("status TFormRichTextShowing panel 1: \"" + found + " found\"", kWindowMs))
          << program.Errors();
    }
    return viewer;
  }

  // The box of the word the viewer shows reached, in its picture taken
  // once it shows one (and kept); not Found when it never does.
  TBox ReachedInTheViewer(const std::string& viewer, const fs::path& png) {
    TBox reached;
    fScreen.WaitForPicture(
        png,
        [&](const fs::path& screen) {
          return fScreen.WindowPicture(viewer, screen) && (reached = ReachedIn(screen)).Found();
        },
        kWindowMs);
    KeepPicture(png);
    return reached;
  }
};

TEST_F(SourceTextOnScreen, TheNextArrowScrollsToTheNextKeyWord) {
  const fs::path script = ScriptToTheSourceTextPage("river", TextOfTwoPlaces(), "source-text-reached.png");
  TProgramRun program(fScreen, fFolder, {}, {{"QM_SCRIPT", script.string()}, {"QM_OUT", fFolder.string()}});
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.WaitForFile(fFolder / "source-text-reached.png", kWindowMs))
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

// An HTML text whose 40 paragraphs each hold THAT'S (its apostrophe
// written &#39;) and that's, after lines without them.
std::string PageOfParagraphs() {
  std::string text = "<html><body>\n";
  for (int line = 0; line < 40; ++line) text += "the of alpha low gamma the of\n";
  for (int line = 0; line < 40; ++line) text += "<p>THAT&#39;S what IT&#39;S like, WE&#39;VE seen; that's it</p>\n";
  return text + "</body></html>\n";
}

// Where a line band of a picture shows a colour: the runs of columns in
// which any of its pixel rows does (a word's box, unbroken by its glyphs).
std::vector<std::pair<int32_t, int32_t>> ColumnsOfColour(const TBitmap& picture, TColor colour, int32_t top,
                                                         int32_t bottom) {
  std::vector<std::pair<int32_t, int32_t>> runs;
  for (int32_t x = 0; x < picture.Width(); ++x) {
    bool shown = false;
    for (int32_t y = std::max(0, top); y <= bottom && y < picture.Height() && !shown; ++y)
      shown = picture.Pixel(x, y) == colour;
    if (!shown) continue;
    if (!runs.empty() && runs.back().second == x - 1)
      runs.back().second = x;
    else
      runs.emplace_back(x, x);
  }
  return runs;
}

// The colour most pixels of the area show.
TColor CommonestColour(const TBitmap& picture, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  std::map<TColor, int32_t> counts;
  for (int32_t y = top; y <= bottom && y < picture.Height(); ++y)
    for (int32_t x = left; x <= right && x < picture.Width(); ++x) ++counts[picture.Pixel(x, y)];
  return std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
           return a.second < b.second;
         })->first;
}

// The Details window, asked for THAT'S, lists the HTML text; its line
// chosen opens the text in the viewer on the desktop: its window titled
// with the text's path, the text drawn, the first THAT'S reached (orange)
// where a find in a text scrolls it, a quarter of the view above the
// view's bottom, and every hit below it highlighted where the text holds
// it, two to a paragraph line down to the view's bottom and none on the
// lines before; its status bar says 80 found. Copy in its pop-up menu puts
// the word reached on the desktop's clipboard.
TEST_F(SourceTextOnScreen, TheDetailsViewerShowsTheTextWithItsHitsHighlighted) {
  if (!ProgramInstalled("xclip")) GTEST_SKIP() << "xclip is not installed";
  const fs::path page = fFolder / "page.txt";
  std::ofstream(page) << PageOfParagraphs();
  TProgramRun program(fScreen, fFolder, {page.string()}, ScriptToTheDetailsViewer("that's"));
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  const std::string viewer = WaitForTheDetailsViewer(program, page, "80");
  ASSERT_FALSE(viewer.empty());

  const fs::path png = fFolder / "details-viewer.png";
  const TBox reached = ReachedInTheViewer(viewer, png);
  ASSERT_TRUE(reached.Found()) << "the viewer does not show THAT'S reached; the program said: " << program.Errors();
  const TBitmap picture = ReadPng(png.string());
  // A line's height: the box of the word reached.
  const int32_t line = reached.bottom - reached.top + 1;
  ASSERT_GE(line, 8);
  constexpr int32_t kCaretWidth = 2;
  // The same word on the next line, in the key words' look.
  const TColor highlight = CommonestColour(picture, reached.left, reached.bottom + 1, reached.right, reached.bottom + line);
  EXPECT_TRUE(ColumnsOfColour(picture, highlight, 0, reached.top - 1).empty())
      << "a highlight on the lines without THAT'S";
  const auto first_line = ColumnsOfColour(picture, highlight, reached.top, reached.bottom);
  ASSERT_EQ(first_line.size(), 1U) << "the first paragraph's that's is not highlighted";
  EXPECT_GT(first_line[0].first, reached.right) << "that's stands after THAT'S";
  const TColor page_colour = CommonestColour(picture, 0, reached.top - line, first_line[0].first, reached.top - 1);
  // The view: the page's colour right of every line's text, from the
  // border above it to the status bar below, clear of the scroll bar.
  const int32_t clear_of_the_text = picture.Width() - kRightOfTheText;
  int32_t view_top = reached.top, view_bottom = reached.bottom;
  while (view_top > 0 && picture.Pixel(clear_of_the_text, view_top - 1) == page_colour) --view_top;
  while (view_bottom + 1 < picture.Height() && picture.Pixel(clear_of_the_text, view_bottom + 1) == page_colour)
    ++view_bottom;
  const int32_t view_height = view_bottom - view_top + 1;
  EXPECT_NEAR(reached.bottom + 1 - view_top, view_height - view_height / 4, kRounding)
      << "THAT'S is not a quarter of the view of " << view_height << " pixels above its bottom";
  // The line before the first paragraph is drawn, as wide as its words:
  // ink on the page's colour left of where that's stands below.
  int32_t ink = 0, ink_right = -1;
  for (int32_t y = reached.top - line; y < reached.top; ++y)
    for (int32_t x = 0; x < first_line[0].first; ++x)
      if (picture.Pixel(x, y) != page_colour) ++ink, ink_right = std::max(ink_right, x);
  EXPECT_GT(ink, 100) << "no text drawn on the line before the first paragraph";
  EXPECT_GT(ink_right, reached.right) << "the line before the first paragraph is drawn cut";
  int32_t lines_seen = 1;
  for (int32_t top = reached.top + line; top + line <= picture.Height(); top += line) {
    const auto hits = ColumnsOfColour(picture, highlight, top, top + line - 1);
    if (hits.empty()) break;  // below the text: the status bar
    ++lines_seen;
    ASSERT_EQ(hits.size(), 2U) << "paragraph line " << lines_seen;
    // The text cursor stands at the start of the word reached and blinks:
    // when shown, it hides the box's first column or two.
    EXPECT_EQ(hits[0].second, reached.right) << "THAT'S of paragraph line " << lines_seen;
    EXPECT_LE(std::abs(hits[0].first - reached.left), kCaretWidth) << "THAT'S of paragraph line " << lines_seen;
    EXPECT_EQ(hits[1], first_line[0]) << "that's of paragraph line " << lines_seen;
  }
  EXPECT_GE(reached.top + lines_seen * line, view_bottom) << "the paragraph lines stop short of the view's bottom";

  // Copy, the third item of the pop-up menu the text's right click opens
  // at the pointer: the word reached.
  constexpr int kInTextX = 300, kInTextY = 60, kItemX = 40, kFirstItemY = 14, kItemHeight = 24;
  const auto place = fScreen.WindowPlace(viewer);
  ASSERT_TRUE(place.has_value());
  const int copy_y = kInTextY + kFirstItemY + 2 * kItemHeight;
  const auto before = fScreen.MeasureArea("root", place->first + kInTextX + kItemX - 20, place->second + copy_y - 6, 40, 12);
  ASSERT_TRUE(fScreen.Click(viewer, kInTextX, kInTextY, false, 3));
  ASSERT_TRUE(fScreen.WaitForDrawing("root", place->first + kInTextX + kItemX - 20, place->second + copy_y - 6, 40, 12,
                                     kWindowMs, before))
      << "no pop-up menu";
  fScreen.Screenshot(fFolder / "details-viewer-menu.png");
  KeepPicture(fFolder / "details-viewer-menu.png");
  ASSERT_TRUE(fScreen.Click(viewer, kInTextX + kItemX, copy_y, false));
  std::optional<std::string> copied;
  EXPECT_TRUE(fScreen.WaitForClipboard(
      [&] { return (copied = fScreen.Run("timeout 300 xclip -selection clipboard -o")) && *copied == "THAT'S"; },
      kWindowMs))
      << copied.value_or("(nothing)");

  ASSERT_TRUE(fScreen.PressKeys(window, "alt+x"));
  ASSERT_NO_FATAL_FAILURE(AnswerDialogs(
      "^Confirm", 1, [this](const std::string& question) { return fScreen.PressKeys(question, "alt+n"); }));
  ExpectEnded(program);
}

// "start", a word of 300,000 letters and "end start end": a paragraph
// whose width in one row overflows the 32-bit units the text library
// measures in.
constexpr int kHugeWordLetters = 300000;
std::string TextOfAHugeWord() { return "start " + std::string(kHugeWordLetters, 'q') + " end start end\n"; }

// The Details viewer, asked for END in a text of a word of 300,000
// letters, draws the word wrapped: rows of its letters across the view
// above END, which is reached (orange) right after the word's last letters
// on its row, with "start end" after it and that END highlighted.
TEST_F(SourceTextOnScreen, TheDetailsViewerWrapsAWordOfAnyLength) {
  const fs::path text = fFolder / "huge.txt";
  std::ofstream(text) << TextOfAHugeWord();
  TProgramRun program(fScreen, fFolder, {text.string()}, ScriptToTheDetailsViewer("end"));
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  const std::string viewer = WaitForTheDetailsViewer(program, text, "2");
  ASSERT_FALSE(viewer.empty());

  const fs::path png = fFolder / "huge-word-viewer.png";
  const TBox reached = ReachedInTheViewer(viewer, png);
  ASSERT_TRUE(reached.Found()) << "the viewer does not show END reached; the program said: " << program.Errors();
  const TBitmap picture = ReadPng(png.string());
  const int32_t line = reached.bottom - reached.top + 1;
  ASSERT_GE(line, 8);
  ASSERT_GE(reached.top, 3 * line) << "END is not below rows of the word";
  const TColor page_colour = CommonestColour(picture, 0, 0, picture.Width() - 1, picture.Height() - 1);
  // Each of the three rows above END is the word's letters from the row's
  // start to its end: ink with no gap wider than a letter or two.
  const auto ink_in = [&](int32_t x, int32_t top, int32_t bottom) {
    for (int32_t y = top; y <= bottom; ++y)
      if (picture.Pixel(x, y) != page_colour) return true;
    return false;
  };
  const auto ink_columns = [&](int32_t top, int32_t bottom) {
    std::vector<int32_t> columns;
    for (int32_t x = 0; x < picture.Width(); ++x)
      if (ink_in(x, top, bottom)) columns.push_back(x);
    return columns;
  };
  const int32_t widest_gap = line;
  std::vector<int32_t> row_starts, row_ends;
  for (int32_t row = 1; row <= 3; ++row) {
    const std::vector<int32_t> columns = ink_columns(reached.top - row * line, reached.top - (row - 1) * line - 1);
    ASSERT_FALSE(columns.empty()) << "row " << row << " above END is empty";
    for (size_t i = 1; i < columns.size(); ++i)
      EXPECT_LE(columns[i] - columns[i - 1], widest_gap) << "row " << row << " above END has a gap at " << columns[i - 1];
    row_starts.push_back(columns.front());
    row_ends.push_back(columns.back());
  }
  // The rows hold as much as the view is wide.
  EXPECT_GT(row_ends[0] - row_starts[0], picture.Width() * 3 / 4) << "the word's rows are not as wide as the view";
  // END's row: the word's last letters up to END, and "start end" after it
  // with END highlighted.
  const std::vector<int32_t> before_end = ink_columns(reached.top, reached.bottom);
  ASSERT_FALSE(before_end.empty());
  EXPECT_LE(std::abs(before_end.front() - row_starts[0]), widest_gap) << "END's row does not start where the others do";
  // The highlight's box outnumbers the pixels of any one shade of ink.
  std::map<TColor, int32_t> shades;
  for (int32_t y = reached.top; y <= reached.bottom; ++y)
    for (int32_t x = reached.right + 1; x < picture.Width(); ++x)
      if (picture.Pixel(x, y) != page_colour) ++shades[picture.Pixel(x, y)];
  ASSERT_FALSE(shades.empty()) << "nothing after END on its row";
  const TColor highlight = std::max_element(shades.begin(), shades.end(), [](const auto& a, const auto& b) {
                             return a.second < b.second;
                           })->first;
  const auto after = ColumnsOfColour(picture, highlight, reached.top, reached.bottom);
  ASSERT_EQ(after.size(), 1U) << "the second END is not highlighted once on END's row";
  int32_t start_ink = 0;
  for (int32_t x = reached.right + 1; x < after[0].first; ++x) start_ink += ink_in(x, reached.top, reached.bottom);
  EXPECT_GE(start_ink, line) << "no \"start\" between the two ENDs";

  ASSERT_TRUE(fScreen.PressKeys(window, "alt+x"));
  ASSERT_NO_FATAL_FAILURE(AnswerDialogs(
      "^Confirm", 1, [this](const std::string& question) { return fScreen.PressKeys(question, "alt+n"); }));
  ExpectEnded(program);
}

// Turned to after the key words are made, the page shows the text's first
// key word reached though it stands far below the text's first screenful,
// and its status bar says this page's count, not the key-word page's.
TEST_F(SourceTextOnScreen, ThePageOpensOnItsFirstKeyWordFarDownWithItsOwnStatus) {
  const fs::path script = ScriptToTheSourceTextPage("late", TextOfALateFirstPlace(), "opened.png");
  TProgramRun program(fScreen, fFolder, {}, {{"QM_SCRIPT", script.string()}, {"QM_OUT", fFolder.string()}});
  const std::string window = fScreen.WaitForWindow(kMainWindow, kWindowMs);
  ASSERT_FALSE(window.empty()) << "no main window; the program said: " << program.Errors();
  ASSERT_TRUE(fScreen.WaitForFile(fFolder / "opened.png", kWindowMs))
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
