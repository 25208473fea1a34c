// The source-text page of the real program without a screen, driven by
// script: key words made from a text whose key word BETA stands at known
// places; on the page the first BETA is reached at once, Ctrl+N and the
// status bar's ">" step on, "<" and Ctrl+P step back, the status bar
// saying which one is reached and how many were found; and the pictures of
// the page show the one reached (and the others in the key words' look)
// where the text puts them, scrolled into view when far down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <utility>

#include "platform/rt/utf.h"
#include "platform/ui/image.h"
#include "tests/app/program_script_support.h"
#include "tests/platform/ui/colour_box.h"
#include "tests/platform/ui/ui_test_files.h"

namespace qm::app::testing {
namespace {

// The key word reached, in the plain text's colour on orange.
constexpr platform::TColor kReachedBackground = 0x0099FF;
constexpr int32_t kTextLines = 200;
struct TPlace {
  int32_t line;          // from 0, one line a paragraph, none wrapped
  int32_t words_before;  // on its line
};
// Two next to each other near the top, one far down after three words.
constexpr TPlace kPlaces[] = {{5, 0}, {6, 0}, {150, 3}};

std::string TextOfPlaces() {
  std::string text;
  for (int32_t line = 0; line < kTextLines; ++line) {
    int32_t before = -1;
    for (const TPlace& place : kPlaces)
      if (place.line == line) before = place.words_before;
    if (before < 0) {
      text += "river stone water field.\n";
      continue;
    }
    for (int32_t i = 0; i < before; ++i) text += "river ";
    text += "beta stone.\n";
  }
  return text;
}

using TBox = platform::testing::TColourBox;

// Pixels of the box's rectangle in another colour than the box's own: the
// letters of the word drawn over it.
int32_t LettersIn(const platform::TBitmap& picture, const TBox& box, platform::TColor colour) {
  int32_t letters = 0;
  for (int32_t y = box.top; y <= box.bottom; ++y)
    for (int32_t x = box.left; x <= box.right; ++x) letters += picture.Pixel(x, y) != colour;
  return letters;
}

// Dark pixels of the rectangle: text drawn there.
int32_t InkIn(const platform::TBitmap& picture, const TBox& box) {
  int32_t ink = 0;
  for (int32_t y = box.top; y <= box.bottom; ++y)
    for (int32_t x = box.left; x <= box.right; ++x) ink += platform::GreenOf(picture.Pixel(x, y)) < 100;
  return ink;
}

// The colour most of the rectangle shows.
platform::TColor MostOf(const platform::TBitmap& picture, const TBox& box) {
  std::map<platform::TColor, int32_t> counts;
  for (int32_t y = box.top; y <= box.bottom; ++y)
    for (int32_t x = box.left; x <= box.right; ++x) ++counts[picture.Pixel(x, y)];
  return std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
           return a.second < b.second;
         })->first;
}

class ProgramSourceTextTest : public ProgramScriptTest {
protected:
  // What panels 0 and 1 of the main window said when each picture was
  // taken, from the transcript.
  std::map<std::string, std::pair<std::string, std::string>> PanelsAtSnapshots() {
    std::map<std::string, std::pair<std::string, std::string>> said;
    std::ifstream transcript(PathOf("transcript.txt"));
    std::string panels[2];
    for (std::string line; std::getline(transcript, line);) {
      for (int panel = 0; panel < 2; ++panel) {
        const std::string start = "status REzuzOdeZadaz panel " + std::to_string(panel) + ": \"";
        const std::size_t at = line.find(start);
        if (at != std::string::npos) panels[panel] = line.substr(at + start.size(), line.size() - at - start.size() - 1);
      }
      const std::size_t snapshot = line.find("snapshot of ");
      if (snapshot == std::string::npos) continue;
      for (const char* name : {"first.png", "second.png", "far.png", "back.png", "first-again.png"})
        if (line.find(name) != std::string::npos) said[name] = {panels[0], panels[1]};
    }
    return said;
  }
  platform::TBitmap Picture(const char* name) { return platform::testing::ReadPng(PathOf(name)); }
};

TEST_F(ProgramSourceTextTest, TheKeyWordsAreHighlightedAndSteppedThroughWhereTheyStand) {
  const std::filesystem::path text = PathOf("river.txt");
  std::ofstream(text) << TextOfPlaces();
  keywords::testing::SavedWordList(TextFixture(platform::Utf8ToUtf16(text.string())), PathOf("river.lst"));
  ASSERT_EQ(RunProgram(MakeKeyWordsOf("river.lst") + R"(page "source text"
snapshot REzuzOdeZadaz first.png
key 78 ctrl
snapshot REzuzOdeZadaz second.png
panel REzuzOdeZadaz.GvOfficeStatusBar1 7
snapshot REzuzOdeZadaz far.png
panel REzuzOdeZadaz.GvOfficeStatusBar1 6
snapshot REzuzOdeZadaz back.png
key 80 ctrl
snapshot REzuzOdeZadaz first-again.png
key 79 ctrl
quit
)",
                       ""),
            0)
      << ProgramSaid();
  if (const char* keep = std::getenv("QM_SCREENSHOTS"))
    for (const char* name : {"first.png", "second.png", "far.png", "back.png", "first-again.png"})
      std::filesystem::copy_file(PathOf(name), std::filesystem::path(keep) / name,
                                 std::filesystem::copy_options::overwrite_existing);

  // The number reached and the count found, as each picture was taken.
  const std::string found = "3 found";
  const std::map<std::string, std::pair<std::string, std::string>> expected = {
      {"first.png", {"1", found}}, {"second.png", {"2", found}}, {"far.png", {"3", found}},
      {"back.png", {"2", found}},  {"first-again.png", {"1", found}}};
  EXPECT_EQ(PanelsAtSnapshots(), expected);
  // Ctrl+N and Ctrl+P were the pop-up's alone (the main menu's New would
  // have opened the wizard); Ctrl+O, which the pop-up has not, is the main
  // menu's Open, which first asks whether to open beside the results shown.
  const std::string transcript = ReadFile(PathOf("transcript.txt"));
  const std::size_t open_key = transcript.find("key 79 ctrl");
  ASSERT_NE(open_key, std::string::npos);
  EXPECT_EQ(transcript.find("TFormStartWizardK", transcript.find("key 78 ctrl")), std::string::npos);
  EXPECT_NE(transcript.find("dialog _QMStartNewToolInstance", open_key), std::string::npos) << transcript;

  const platform::TBitmap first = Picture("first.png");
  const platform::TBitmap second = Picture("second.png");
  const TBox at_first = platform::testing::BoxOfColour(first, kReachedBackground);
  const TBox at_second = platform::testing::BoxOfColour(second, kReachedBackground);
  ASSERT_TRUE(at_first.Found()) << "the first key word is not shown reached";
  ASSERT_TRUE(at_second.Found());
  EXPECT_GT(LettersIn(first, at_first, kReachedBackground), 0) << "no word is drawn where the first is reached";
  // Lines 5 and 6 begin with the word, one row apart; the rows above them
  // hold the text from its first line, which stands at the page's top.
  EXPECT_EQ(at_second.left, at_first.left);
  const int32_t row = at_second.top - at_first.top;
  ASSERT_GT(row, 0);
  const int32_t text_top = at_first.top - kPlaces[0].line * row;
  EXPECT_GT(text_top, 0);
  EXPECT_GT(InkIn(first, {at_first.left, text_top, at_first.left + 40, text_top + row - 1}), 0)
      << "nothing is drawn where the text's first line stands";
  // The second occurrence, not yet reached, is in the key words' look: a
  // colour of its own behind it, neither the page's nor the reached one.
  const int32_t width = at_first.right - at_first.left;
  const platform::TColor page =
      MostOf(first, {at_first.right + 3 * width, at_first.top + row, at_first.right + 4 * width, at_first.bottom + row});
  const platform::TColor behind_second =
      MostOf(first, {at_first.left, at_first.top + row, at_first.right, at_first.bottom + row});
  EXPECT_NE(behind_second, page);
  EXPECT_NE(behind_second, kReachedBackground);

  // Far down the text, three words into its line: scrolled into view.
  const TBox far = platform::testing::BoxOfColour(Picture("far.png"), kReachedBackground);
  ASSERT_TRUE(far.Found()) << "the key word far down is not scrolled into view";
  EXPECT_GE(far.left - at_first.left, 3 * 20) << "the far one stands three words into its line";
  EXPECT_LT(far.bottom, first.Height()) << "inside the picture";
  // Back at the start of line 6, then line 5, each at the start of its row.
  const TBox back = platform::testing::BoxOfColour(Picture("back.png"), kReachedBackground);
  const TBox first_again = platform::testing::BoxOfColour(Picture("first-again.png"), kReachedBackground);
  ASSERT_TRUE(back.Found());
  ASSERT_TRUE(first_again.Found());
  EXPECT_EQ(back.left, at_first.left);
  EXPECT_EQ(first_again.left, at_first.left);
}

// The page sets its text in the key-word list's typeface and size, and a
// language read right to left in rows that end at the page's right edge;
// compared with lists in a language read left to right at the default
// size, where rows start at the left edge.
TEST_F(ProgramSourceTextTest, ThePageSetsTheTextInTheKeyWordListsTypefaceAndReadingDirection) {
  const std::filesystem::path text = PathOf("river.txt");
  std::ofstream(text) << TextOfPlaces();
  struct TLanguage {
    const char* name;
    int32_t lcid;
    uint8_t points;
  };
  const TLanguage languages[] = {{"left-to-right", 1033, 0}, {"right-to-left", 1025, 24}};
  std::map<std::string, TBox> reached;
  int32_t page_width = 0;
  for (const TLanguage& language : languages) {
    SCOPED_TRACE(language.name);
    const std::string name = language.name;
    keywords::testing::TWordListFixture study = TextFixture(platform::Utf8ToUtf16(text.string()));
    keywords::testing::TWordListFixture reference = ReferenceFixture();
    study.lcid = reference.lcid = language.lcid;
    study.points = language.points;
    keywords::testing::SavedWordList(study, PathOf(name + ".lst"));
    keywords::testing::SavedWordList(reference, PathOf(name + "-corpus.lst"));
    ASSERT_EQ(RunProgram(MakeKeyWordsOf(name + ".lst", name + "-corpus.lst") +
                         "page \"source text\"\n"
                         "snapshot REzuzOdeZadaz " + name + ".png\n"
                         "quit\n",
                         "_QMDoYouWantToSaveXY no\n"),
              0)
        << ProgramSaid();
    const platform::TBitmap picture = Picture((name + ".png").c_str());
    page_width = picture.Width();
    reached[name] = platform::testing::BoxOfColour(picture, kReachedBackground);
    ASSERT_TRUE(reached[name].Found());
  }
  const TBox& left = reached["left-to-right"];
  const TBox& right = reached["right-to-left"];
  // "beta stone." opens its line: at the left edge, or near the right one.
  EXPECT_LT(left.left, page_width / 4);
  EXPECT_GT(right.left, page_width / 2);
  // Set in 24 points, the word is taller and wider than at the default size.
  EXPECT_GT(right.bottom - right.top, (left.bottom - left.top) * 3 / 2);
  EXPECT_GT(right.right - right.left, (left.right - left.left) * 3 / 2);
}

// The page works on the key word chosen on the key-words page as the user
// left it: turning to the page (which has no list of its own) and pressing
// F7 there shows the word chosen last, not one chosen before an earlier
// turn; back on the key words, that word is still the one chosen.
TEST_F(ProgramSourceTextTest, TheWordChosenLastIsTheOneTheSourceTextCommandShows) {
  // Each key word of the fixture as many times as its own count here.
  const std::map<std::string, int32_t> times = {{"ALPHA", 1}, {"BETA", 2}, {"GAMMA", 3}, {"LOW", 4}};
  const std::filesystem::path text = PathOf("river.txt");
  {
    std::ofstream out(text);
    for (const auto& [word, n] : times) {
      std::string lower = word;
      for (char& c : lower) c = static_cast<char>(c - 'A' + 'a');
      for (int32_t i = 0; i < n; ++i) out << "river stone " << lower << " field.\n";
    }
  }
  keywords::testing::SavedWordList(TextFixture(platform::Utf8ToUtf16(text.string())), PathOf("river.lst"));
  ASSERT_EQ(RunProgram(MakeKeyWordsOf("river.lst") + R"(grid KWs select 1 1
page "source text"
page KWs
grid KWs select 1 2
expect Row 2
page "source text"
key 118
expect [0-9]+ found
page KWs
quit
)",
                       "_QMDoYouWantToSaveXY no\n"),
            0)
      << ProgramSaid();
  // Panel 1 says the row chosen on the key words, and how many the page
  // found; the word of row 2 is the one the status bar names after it is
  // chosen.
  const std::string transcript = ReadFile(PathOf("transcript.txt"));
  const std::size_t chosen = transcript.find("grid KWs select 1 2");
  const std::size_t f7 = transcript.find("key 118", chosen);
  const std::size_t back = transcript.find("page KWs", f7);
  ASSERT_NE(back, std::string::npos) << transcript;
  std::string word;
  for (const auto& [candidate, n] : times)
    if (transcript.substr(chosen, f7 - chosen).find('"' + candidate + '"') != std::string::npos) word = candidate;
  ASSERT_FALSE(word.empty()) << "no status panel names the word of row 2: " << transcript.substr(chosen, f7 - chosen);
  const auto last_said = [&](int panel, std::size_t from, std::size_t to) {
    const std::regex said_on("status REzuzOdeZadaz panel " + std::to_string(panel) + ": \"([^\"]*)\"");
    std::string said;
    const std::string part = transcript.substr(from, to - from);
    for (std::sregex_iterator m(part.begin(), part.end(), said_on), end; m != end; ++m) said = (*m)[1];
    return said;
  };
  EXPECT_EQ(last_said(1, f7, back), std::to_string(times.at(word)) + " found") << "row 2 holds " << word;
  // The loading's per cent goes when the text is shown.
  EXPECT_EQ(last_said(2, f7, back), "");
  EXPECT_EQ(last_said(1, back, transcript.size()), "Row 2");
}

}  // namespace
}  // namespace qm::app::testing
