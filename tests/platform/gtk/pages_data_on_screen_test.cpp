// The pages of the real program on a (virtual) screen show their data,
// the script driver doing what a person does: key words made in the
// wizard from a text whose words stand at known places, the plot page
// pictured and each key word's marks found where its words stand, the
// word cloud and the source-text page pictured after making the list, the
// list saved, and its file opened again with the source text shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/rt/utf.h"
#include "tests/platform/gtk/program_on_screen.h"
#include "tests/platform/ui/ui_test_files.h"

namespace qm::platform::testing {
namespace {

namespace fs = std::filesystem;

// A text of kTextWords words: the key words of the study list at these
// word numbers, LOW (which the reference makes no key word) at its own,
// THE and OF between them.
constexpr int32_t kTextWords = 400;
const std::map<std::string, std::vector<int32_t>> kKeyWordPlaces = {
    {"ALPHA", {40, 41, 120, 200, 330}},
    {"BETA", {60, 250, 380}},
    {"GAMMA", {90, 180, 270, 360}},
};
const std::vector<int32_t> kPlacesOfLow = {150, 300};
constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;
constexpr int32_t kDivisions = 8;

std::string TextOfKnownPlaces() {
  std::vector<std::string> words(kTextWords + 1);
  for (int32_t i = 1; i <= kTextWords; ++i) words[static_cast<std::size_t>(i)] = i % 2 ? "the" : "of";
  for (const auto& [word, places] : kKeyWordPlaces)
    for (int32_t place : places) words[static_cast<std::size_t>(place)] = word;
  for (int32_t place : kPlacesOfLow) words[static_cast<std::size_t>(place)] = "low";
  std::string text;
  for (int32_t i = 1; i <= kTextWords; ++i) text += words[static_cast<std::size_t>(i)] + (i % 10 ? " " : ".\n");
  return text;
}

// The plot cells of a picture of the plot page, row by row from the top:
// the pixels (from the cell's left edge) that show a mark, and the cell's
// width. A plot cell is framed by black lines down its left and right
// edges; rows are parted by the grid's lines.
struct TPlotPicture {
  int32_t width = 0;
  std::vector<std::set<int32_t>> rows;
};

TPlotPicture PlotCellsOf(const TBitmap& picture) {
  // The frame lines run down every row of plot cells: the two columns of
  // the picture, inside its own border, with the most black, and as much.
  std::vector<std::pair<int32_t, int32_t>> black;  // (black pixels, x)
  for (int32_t x = 1; x + 1 < picture.Width(); ++x) {
    int32_t n = 0;
    for (int32_t y = 0; y < picture.Height(); ++y) n += picture.Pixel(x, y) == kBlack;
    black.emplace_back(n, x);
  }
  std::sort(black.rbegin(), black.rend());
  if (black.size() < 3 || black[0].first != black[1].first || black[2].first == black[0].first) return {};
  const int32_t left = std::min(black[0].second, black[1].second), right = std::max(black[0].second, black[1].second);
  TPlotPicture plot;
  plot.width = right - left + 1;
  // A line parting rows: one colour, not white, across the cell.
  const auto parts_rows = [&](int32_t y) {
    const TColor c = picture.Pixel(left + 1, y);
    if (c == kWhite) return false;
    int32_t same = 0;
    for (int32_t x = left + 1; x < right; ++x) same += picture.Pixel(x, y) == c;
    return same * 10 >= (right - left - 1) * 9;
  };
  int32_t top = -1;
  for (int32_t y = 0; y < picture.Height(); ++y) {
    if (!parts_rows(y)) {
      if (top < 0) top = y;
      continue;
    }
    if (top >= 0 && y - top >= 6) {
      const int32_t middle = (top + y) / 2;
      if (picture.Pixel(left, middle) == kBlack) {
        std::set<int32_t> marks;
        for (int32_t x = left + 1; x < right; ++x)
          if (picture.Pixel(x, middle) != kWhite) marks.insert(x - left);
        plot.rows.push_back(std::move(marks));
      }
    }
    top = -1;
  }
  return plot;
}

// The pixels a plot of width pixels marks for hits at those word numbers;
// the pixels of the division lines are left out of both sides.
std::set<int32_t> PixelsOf(const std::vector<int32_t>& places, int32_t width) {
  std::set<int32_t> pixels;
  for (int32_t place : places)
    pixels.insert(std::clamp(static_cast<int32_t>(std::lround(static_cast<double>(place) * width / kTextWords)), 0,
                             width - 1));
  return pixels;
}

std::set<int32_t> WithoutDivisions(std::set<int32_t> pixels, int32_t width) {
  for (int32_t i = 0; i <= kDivisions; ++i)
    pixels.erase(static_cast<int32_t>(std::lround(static_cast<double>(i) * width / kDivisions)));
  pixels.erase(width - 1);
  return pixels;
}

// The pixels of a picture of the source-text page in the key words'
// highlight: the page itself is drawn in another colour, and an empty page
// has none.
int32_t HighlightedPixels(const TBitmap& picture) {
  constexpr int32_t kBelowTabs = 60, kAboveStatusBar = 30;
  int32_t n = 0;
  for (int32_t y = kBelowTabs; y + kAboveStatusBar < picture.Height(); ++y)
    for (int32_t x = 0; x < picture.Width(); ++x) n += picture.Pixel(x, y) == kWhite;
  return n;
}

class PagesDataOnScreen : public ProgramOnScreen {
protected:
  // Runs the program on the screen with the script, its dialogs answered
  // from answers; its exit status is checked as it ends by itself.
  void RunScript(const std::string& script, const std::string& answers, const std::vector<std::string>& arguments) {
    std::ofstream(fFolder / "run.qmscript") << script;
    std::ofstream(fFolder / "run.answers") << answers;
    TProgramRun program(fScreen, fFolder, arguments,
                        {{"QM_SCRIPT", (fFolder / "run.qmscript").string()},
                         {"QM_ANSWERS", (fFolder / "run.answers").string()},
                         {"QM_OUT", fFolder.string()},
                         {"QM_EXIT_WHEN_IDLE", "1"}});
    ExpectEnded(program);
  }

  // The word lists of the text of known places, made in the wizard.
  std::string MakeKeyWordsScript() {
    const fs::path text = fFolder / "address.txt";
    std::ofstream(text) << TextOfKnownPlaces();
    const fs::path study = SavedStudyWordList(fFolder / "address.lst", Utf8ToUtf16(text.string()));
    const fs::path reference = SavedReferenceWordList(fFolder / "corpus.lst");
    return "command 8\n"
           "set TFormStartWizardK.ElFileNameEditTexts " + study.string() + "\n"
           "set TFormStartWizardK.ElFileNameEditRefCorpus " + reference.string() + "\n"
           "click TFormStartWizardK.Make1Button\n"
           "wait-idle\n";
  }

  void Keep(const std::string& picture) {
    ASSERT_TRUE(fs::exists(fFolder / picture)) << picture << " was not made";
    KeepPicture(fFolder / picture);
  }
};

TEST_F(PagesDataOnScreen, ThePlotsCloudAndSourceTextShowTheirData) {
  const fs::path saved = fFolder / "address.qkw";
  RunScript(MakeKeyWordsScript() +
            "page \"source text\"\n"
            "snapshot source-text-after-making.png\n"
            "page plot\n"
            "wait-idle\n"
            "snapshot plot-page.png\n"
            "page KWs\n"
            "snapshot key-words-page.png\n"
            "command 179\n"
            "wait-idle\n"
            "snapshot TWordCloudWindow word-cloud.png\n"
            "command 1\n"
            "wait-idle\n"
            "quit\n",
            "save " + saved.string() + "\n", {});
  ASSERT_FALSE(HasFatalFailure());
  for (const char* picture : {"source-text-after-making.png", "plot-page.png", "key-words-page.png", "word-cloud.png"})
    Keep(picture);

  // Each key word's row marks the pixels where its words stand; the
  // overall row, first, all of them; no row has a mark the words do not
  // give, on the edge or elsewhere.
  const TPlotPicture plot = PlotCellsOf(ReadPng((fFolder / "plot-page.png").string()));
  ASSERT_GT(plot.width, 40);
  ASSERT_EQ(plot.rows.size(), kKeyWordPlaces.size() + 1) << "plot rows in the picture";
  std::vector<int32_t> all;
  std::set<std::set<int32_t>> shown(plot.rows.begin() + 1, plot.rows.end());
  for (const auto& [word, places] : kKeyWordPlaces) {
    all.insert(all.end(), places.begin(), places.end());
    const std::set<int32_t> wanted = WithoutDivisions(PixelsOf(places, plot.width), plot.width);
    bool found = false;
    for (const std::set<int32_t>& row : plot.rows)
      found = found || WithoutDivisions(row, plot.width) == wanted;
    EXPECT_TRUE(found) << word << " has no row marked where its words stand";
  }
  EXPECT_EQ(WithoutDivisions(plot.rows.front(), plot.width), WithoutDivisions(PixelsOf(all, plot.width), plot.width));

  // The list opened again from its file: the source text is shown.
  ASSERT_TRUE(fs::exists(saved));
  RunScript("page \"source text\"\n"
            "snapshot source-text-after-opening.png\n"
            "quit\n",
            "", {saved.string()});
  Keep("source-text-after-opening.png");
  for (const char* picture : {"source-text-after-making.png", "source-text-after-opening.png"})
    EXPECT_GT(HighlightedPixels(ReadPng((fFolder / picture).string())), 0) << picture << " shows no key word";
}

// The pointer over the heaviest word, in the middle of the cloud: the word
// is highlighted and its row's details show beside the picture.
TEST_F(PagesDataOnScreen, TheWordUnderThePointerShowsItsRow) {
  std::ofstream(fFolder / "run.qmscript") << MakeKeyWordsScript() << "command 179\nwait-idle\n";
  TProgramRun program(fScreen, fFolder, {}, {{"QM_SCRIPT", (fFolder / "run.qmscript").string()}, {"QM_OUT", fFolder.string()}});
  const std::string cloud = fScreen.WaitForWindow("^Word cloud of", kWindowMs);
  ASSERT_FALSE(cloud.empty()) << "no word cloud; the program said: " << program.Errors();
  ASSERT_TRUE(fs::exists(fFolder / "word_cloud.png") || WaitForFile(fFolder / "word_cloud.png", kWindowMs));
  const auto size = fScreen.WindowSize(cloud);
  ASSERT_TRUE(size.has_value());
  // The side panel's details, under its three buttons.
  constexpr int kPanelWidth = 180, kDetailsTop = 110, kDetailsHeight = 120;
  const int details_x = size->first - kPanelWidth + 8;
  const auto before = fScreen.MeasureArea(cloud, details_x, kDetailsTop, kPanelWidth - 16, kDetailsHeight);
  ASSERT_TRUE(before.has_value());
  // The cloud grows from the middle of its picture, which the window shows.
  ASSERT_TRUE(fScreen.PointAt(cloud, (size->first - kPanelWidth) / 2, size->second / 2));
  EXPECT_TRUE(fScreen.WaitForDrawing(cloud, details_x, kDetailsTop, kPanelWidth - 16, kDetailsHeight, kWindowMs, before))
      << "no row details beside the cloud; the program said: " << program.Errors();
  ExpectPicture("word-cloud-pointer");
}

}  // namespace
}  // namespace qm::platform::testing
