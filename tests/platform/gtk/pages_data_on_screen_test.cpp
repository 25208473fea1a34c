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
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/rt/utf.h"
#include "tests/keywords/kw_wordlist_fixture.h"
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
// The text's paragraphs, each far wider than the page.
constexpr int32_t kParagraphWords = 100;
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
  for (int32_t i = 1; i <= kTextWords; ++i)
    text += words[static_cast<std::size_t>(i)] + (i % kParagraphWords ? " " : ".\n");
  return text;
}

// Where a grid's cells stand in a picture, as the script's transcript
// says after the snapshot: the grid's place, and the start and size of
// each column and row in view by index.
struct TGridGeometry {
  int32_t x = 0, y = 0;
  std::map<int32_t, std::pair<int32_t, int32_t>> columns, rows;
  TRect Cell(int32_t col, int32_t row) const {
    const auto& [left, width] = columns.at(col);
    const auto& [top, height] = rows.at(row);
    return {x + left, y + top, x + left + width, y + top + height};
  }
};

std::map<int32_t, std::pair<int32_t, int32_t>> LanesOf(std::istringstream& in) {
  std::map<int32_t, std::pair<int32_t, int32_t>> lanes;
  std::string lane;
  while (in >> lane && lane != "rows") {
    int32_t index = 0, start = 0, size = 0;
    char colon = 0, plus = 0;
    std::istringstream(lane) >> index >> colon >> start >> plus >> size;
    lanes[index] = {start, size};
  }
  return lanes;
}

// The grid's geometry in the snapshot of that picture, from the
// transcript in folder.
std::optional<TGridGeometry> GridInSnapshot(const fs::path& folder, const std::string& picture, const std::string& grid) {
  std::ifstream transcript(folder / "transcript.txt");
  bool after = false;
  for (std::string line; std::getline(transcript, line);) {
    if (line.find("snapshot of ") != std::string::npos) after = line.find(picture) != std::string::npos;
    const std::string start = "grid " + grid + " at ";
    const std::size_t at = line.find(start);
    if (!after || at == std::string::npos) continue;
    std::istringstream in(line.substr(at + start.size()));
    TGridGeometry geometry;
    char comma = 0;
    std::string word;
    in >> geometry.x >> comma >> geometry.y >> word >> word;  // "x,y: columns"
    geometry.columns = LanesOf(in);
    geometry.rows = LanesOf(in);
    return geometry;
  }
  return std::nullopt;
}

// The plot cells of a picture of the plot page, row by row from the top:
// the pixels (from the cell's left edge) that show a mark, and the cell's
// width.
struct TPlotPicture {
  int32_t width = 0;
  std::vector<std::set<int32_t>> rows;
};

TPlotPicture PlotCellsOf(const TBitmap& picture, const TGridGeometry& grid) {
  constexpr int32_t kPlotColumn = 6;
  TPlotPicture plot;
  for (const auto& [row, lane] : grid.rows) {
    if (row == 0) continue;
    const TRect cell = grid.Cell(kPlotColumn, row);
    plot.width = cell.Width();
    const int32_t middle = (cell.Top + cell.Bottom) / 2;
    std::set<int32_t> marks;
    for (int32_t x = cell.Left + 1; x + 1 < cell.Right; ++x)
      if (picture.Pixel(x, middle) != kWhite) marks.insert(x - cell.Left);
    plot.rows.push_back(std::move(marks));
  }
  return plot;
}

// Dark enough to be text.
bool IsInk(TColor c) { return (c & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80 && ((c >> 16) & 0xFF) < 0x80; }

// The cells of a row whose text runs into their right edge: a word cut
// where the cell ends.
std::vector<int32_t> CellsCutOff(const TBitmap& picture, const TGridGeometry& grid, int32_t row) {
  constexpr int32_t kEdge = 2;
  std::vector<int32_t> cut;
  for (const auto& [col, lane] : grid.columns) {
    if (col == 0 || lane.second == 0) continue;
    const TRect cell = grid.Cell(col, row);
    bool inked = false;
    for (int32_t x = cell.Right - kEdge; x < cell.Right; ++x)
      for (int32_t y = cell.Top; y < cell.Bottom; ++y) inked = inked || IsInk(picture.Pixel(x, y));
    if (inked) cut.push_back(col);
  }
  return cut;
}

// How far the text reaches down the picture, below the tabs and above
// the status bar, inside the page's outline: from its first row of ink to
// its last.
int32_t HeightOfText(const TBitmap& picture) {
  constexpr int32_t kBelowTabs = 60, kAboveStatusBar = 30, kOutline = 3;
  int32_t first = -1, last = -1;
  for (int32_t y = kBelowTabs; y + kAboveStatusBar < picture.Height(); ++y) {
    bool inked = false;
    for (int32_t x = kOutline; x + kOutline < picture.Width() && !inked; ++x) inked = IsInk(picture.Pixel(x, y));
    if (!inked) continue;
    if (first < 0) first = y;
    last = y;
  }
  return first < 0 ? 0 : last - first + 1;
}

// The longest run of ink down one column of the picture: how tall the
// tallest letter stands.
int32_t TallestInk(const TBitmap& picture) {
  // Inside the frame drawn round the cloud.
  constexpr int32_t kFrame = 3;
  int32_t tallest = 0;
  for (int32_t x = kFrame; x + kFrame < picture.Width(); ++x) {
    int32_t run = 0;
    for (int32_t y = kFrame; y + kFrame < picture.Height(); ++y) {
      run = picture.Pixel(x, y) != kWhite ? run + 1 : 0;
      tallest = std::max(tallest, run);
    }
  }
  return tallest;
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
    return WizardScript(SavedStudyWordList(fFolder / "address.lst", Utf8ToUtf16(text.string())),
                        SavedReferenceWordList(fFolder / "corpus.lst"));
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
            "page KWs\n"
            "snapshot key-words-page.png\n"
            "command 179\n"
            "wait-idle\n"
            "snapshot TWordCloudWindow word-cloud.png\n"
            "page plot\n"
            "wait-idle\n"
            "snapshot REzuzOdeZadaz plot-page.png\n"
            "command 179\n"
            "snapshot TFormWordCloudOptions cloud-options.png\n"
            "select TFormWordCloudOptions.ListBox1 5\n"
            "click TFormWordCloudOptions.GvGlowButtonOK\n"
            "wait-idle\n"
            "snapshot TWordCloudWindow plot-word-cloud.png\n"
            "command 1\n"
            "wait-idle\n"
            "quit\n",
            "save " + saved.string() + "\n_QMDataFromColumnCQ ok\n_QMSavedOK ok\n", {});
  ASSERT_FALSE(HasFatalFailure());
  for (const char* picture :
       {"source-text-after-making.png", "plot-page.png", "cloud-options.png", "plot-word-cloud.png",
        "key-words-page.png", "word-cloud.png"})
    Keep(picture);

  // Each key word's row marks the pixels where its words stand; the
  // overall row, first, all of them; no row has a mark the words do not
  // give, on the edge or elsewhere.
  const TBitmap plot_page = ReadPng((fFolder / "plot-page.png").string());
  const std::optional<TGridGeometry> plot_grid = GridInSnapshot(fFolder, "plot-page.png", "GvStringGridPlot");
  ASSERT_TRUE(plot_grid.has_value()) << "the transcript does not place the plot grid";
  const TPlotPicture plot = PlotCellsOf(plot_page, *plot_grid);
  ASSERT_GT(plot.width, 40);
  EXPECT_GT(plot.width, plot_page.Width() / 3) << "the plot column leaves the page's room empty";
  ASSERT_EQ(plot.rows.size(), kKeyWordPlaces.size() + 1) << "plot rows in the picture";
  std::vector<int32_t> all;
  for (const auto& [word, places] : kKeyWordPlaces) {
    all.insert(all.end(), places.begin(), places.end());
    const std::set<int32_t> wanted = WithoutDivisions(PixelsOf(places, plot.width), plot.width);
    bool found = false;
    for (const std::set<int32_t>& row : plot.rows)
      found = found || WithoutDivisions(row, plot.width) == wanted;
    EXPECT_TRUE(found) << word << " has no row marked where its words stand";
  }
  EXPECT_EQ(WithoutDivisions(plot.rows.front(), plot.width), WithoutDivisions(PixelsOf(all, plot.width), plot.width));

  // Every heading shows whole: none runs into the edge of its cell.
  const std::optional<TGridGeometry> key_words_grid =
      GridInSnapshot(fFolder, "key-words-page.png", "GvStringGridKWs");
  ASSERT_TRUE(key_words_grid.has_value()) << "the transcript does not place the key-words grid";
  EXPECT_EQ(CellsCutOff(plot_page, *plot_grid, 0), std::vector<int32_t>()) << "plot headings cut off";
  EXPECT_EQ(CellsCutOff(ReadPng((fFolder / "key-words-page.png").string()), *key_words_grid, 0),
            std::vector<int32_t>())
      << "key-word headings cut off";

  // The cloud of the plot (its picture, which the program keeps, of the
  // latest cloud) weighs the key words by their hits: the word of most
  // hits stands far taller than the least (40 points against 8).
  constexpr int32_t kTallLetter = 20;
  EXPECT_GE(TallestInk(ReadPng((fFolder / "word_cloud.png").string())), kTallLetter)
      << "the plot's cloud draws no word large";

  // The list opened again from its file: the source text is shown, its
  // long paragraphs wrapped to the page as the screen wraps them.
  ASSERT_TRUE(fs::exists(saved));
  RunScript("page \"source text\"\n"
            "snapshot source-text-after-opening.png\n"
            "quit\n",
            "", {saved.string()});
  Keep("source-text-after-opening.png");
  // A paragraph that stands on one line of the page's text is cut off.
  constexpr int32_t kParagraphs = kTextWords / kParagraphWords, kTallestLine = 24;
  for (const char* picture : {"source-text-after-making.png", "source-text-after-opening.png"}) {
    const TBitmap page = ReadPng((fFolder / picture).string());
    EXPECT_GT(HighlightedPixels(page), 0) << picture << " shows no key word";
    EXPECT_GT(HeightOfText(page), kParagraphs * kTallestLine) << picture << " does not wrap its paragraphs";
  }
}

// Key words whose cluster is twice as long as the cluster column's first
// width, in a text whose name is longer than the file-names column's: each
// page's text columns show their longest texts whole.
TEST_F(PagesDataOnScreen, LongTextsShowWhole) {
  const fs::path text = fFolder / "address-whose-name-outruns-its-column.txt";
  constexpr int32_t kRepeats = 40, kWordsInSentence = 5;
  std::ofstream out(text);
  for (int32_t i = 0; i < kRepeats; ++i) out << "The internationalisation responsibilities of the nations.\n";
  out.close();
  const keywords::testing::TWordListFixture study{
      {{u"INTERNATIONALISATION", kRepeats}, {u"RESPONSIBILITIES", kRepeats}, {u"THE", 2 * kRepeats},
       {u"OF", kRepeats}, {u"NATIONS", kRepeats}},
      kRepeats * kWordsInSentence,
      {Utf8ToUtf16(text.string())}};
  const keywords::testing::TWordListFixture reference{
      {{u"INTERNATIONALISATION", 3, 2}, {u"RESPONSIBILITIES", 40, 20}, {u"THE", 200000, 500},
       {u"OF", 190000, 500}, {u"NATIONS", 900, 90}},
      3610454,
      {u"/ref/corpus.txt"}};
  RunScript(WizardScript(keywords::testing::SavedWordList(study, (fFolder / "nations.lst").string()),
                         keywords::testing::SavedWordList(reference, (fFolder / "corpus.lst").string())) +
                "page clusters\n"
                "wait-idle\n"
                "snapshot REzuzOdeZadaz long-clusters.png\n"
                "page links\n"
                "snapshot REzuzOdeZadaz long-links.png\n"
                "page filenames\n"
                "snapshot REzuzOdeZadaz long-file-names.png\n"
                "quit\n",
            "_QMDoYouWantToSaveXY no\n", {});
  ASSERT_FALSE(HasFatalFailure());
  const struct {
    const char* picture;
    const char* grid;
  } pages[] = {{"long-clusters.png", "GvStringGridKWClusters"},
               {"long-links.png", "GvStringGridLinks"},
               {"long-file-names.png", "GvStringGridFilenames"}};
  for (const auto& page : pages) {
    Keep(page.picture);
    const std::optional<TGridGeometry> grid = GridInSnapshot(fFolder, page.picture, page.grid);
    ASSERT_TRUE(grid.has_value()) << "the transcript does not place " << page.grid;
    ASSERT_GT(grid->rows.size(), 1u) << page.grid << " shows no entries";
    const TBitmap picture = ReadPng((fFolder / page.picture).string());
    // The rows the status bar leaves whole.
    constexpr int32_t kAboveStatusBar = 30;
    for (const auto& [row, lane] : grid->rows)
      if (grid->Cell(1, row).Bottom + kAboveStatusBar <= picture.Height()) {
        EXPECT_EQ(CellsCutOff(picture, *grid, row), std::vector<int32_t>()) << page.grid << " row " << row << " cut off";
      }
  }
}

// The pointer over the heaviest word, in the middle of the cloud: the word
// is highlighted and its row's details show beside the picture.
TEST_F(PagesDataOnScreen, TheWordUnderThePointerShowsItsRow) {
  std::ofstream(fFolder / "run.qmscript") << MakeKeyWordsScript() << "command 179\nwait-idle\n";
  TProgramRun program(fScreen, fFolder, {}, {{"QM_SCRIPT", (fFolder / "run.qmscript").string()}, {"QM_OUT", fFolder.string()}});
  const std::string cloud = fScreen.WaitForWindow("^Word cloud of", kWindowMs);
  ASSERT_FALSE(cloud.empty()) << "no word cloud; the program said: " << program.Errors();
  ASSERT_TRUE(fs::exists(fFolder / "word_cloud.png") || fScreen.WaitForFile(fFolder / "word_cloud.png", kWindowMs));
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
