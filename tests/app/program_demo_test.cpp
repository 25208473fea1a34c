// `make demo`'s own road on small texts: prepare_demo_word_lists makes the
// study and reference word lists from fixture texts, then
// examples/run-demo.sh runs the real program on examples/demo.qmscript
// and examples/demo.answers as they stand. A change of the program that
// the demo's script does not expect fails here. What the run made is
// checked: the data file, the three exports and the two pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "keywords/keywords_holder.h"
#include "platform/ui/image.h"
#include "tests/app/program_script_support.h"
#include "tests/platform/ui/ui_test_files.h"

namespace qm::app::testing {
namespace {

namespace fs = std::filesystem;

// The demo's name of its results (examples/run-demo.sh).
constexpr const char* kDemoName = "address-2016";

// A speech in which ALPHA is in every sentence and GAMMA in every other,
// near each other, so that both are key words that link; a reference of
// three texts where ALPHA is rare and GAMMA never is.
void WriteFixtureTexts(const fs::path& texts, const fs::path& reference) {
  fs::create_directories(texts);
  fs::create_directories(reference);
  std::ofstream speech(texts / "2016-speech.txt");
  for (int i = 0; i < 300; ++i)
    speech << (i % 2 == 0 ? "The nation and ALPHA of GAMMA stand with the people today .\n"
                          : "The nation and ALPHA stand with the people of our time .\n");
  const std::vector<std::string> sentences = {"the river and the hill of the town with people today .",
                                              "a man of the house and the time of the day went home .",
                                              "ALPHA was seen in the old town by the river ."};
  for (int text = 0; text < 3; ++text) {
    std::ofstream out(reference / ("ref" + std::to_string(text) + ".txt"));
    for (int i = 0; i < 400; ++i) out << sentences[i % 40 == 0 ? 2 : (i + text) % 2] << "\n";
  }
}

// The status-bar lines of panel 0 of the main window, in order.
std::vector<std::string> EntriesPanelLines(const std::string& transcript) {
  std::vector<std::string> lines;
  std::istringstream in(transcript);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("status REzuzOdeZadaz panel 0: ")) lines.push_back(line.substr(30));
  return lines;
}

// The size a snapshot's transcript line gives for picture, and how far the
// form's controls reach: {width, height, controls' width, controls' height}.
std::vector<int> SnapshotSizes(const std::string& transcript, const std::string& picture) {
  const std::regex line("-> .*/" + picture + R"( \((\d+)x(\d+); its controls reach (\d+)x(\d+)\))");
  std::smatch found;
  if (!std::regex_search(transcript, found, line)) return {};
  return {std::stoi(found[1]), std::stoi(found[2]), std::stoi(found[3]), std::stoi(found[4])};
}

// Pixels of a picture darker than its light background.
int64_t DarkPixels(const platform::TBitmap& pixels) {
  int64_t dark = 0;
  for (int32_t y = 0; y < pixels.Height(); ++y)
    for (int32_t x = 0; x < pixels.Width(); ++x) dark += platform::GreenOf(pixels.Pixel(x, y)) < 128 ? 1 : 0;
  return dark;
}

class DemoTest : public ProgramScriptTest {
protected:
  void SetUp() override {
    ProgramScriptTest::SetUp();
    WriteFixtureTexts(fFolder / "texts", fFolder / "reference");
    fs::create_directories(fFolder / "tmp");
  }

  // The demo's word lists made as `make demo` makes them, into out/; the
  // exit status.
  int MakeWordLists() { return RunStep("'" QM_PREPARE_DEMO_WORD_LISTS "' texts reference out 2016"); }
  // The word lists made, then run-demo.sh on them; the exit status.
  int RunDemo() {
    const int made = MakeWordLists();
    return made != 0 ? made : RunStep("timeout 600 '" QM_EXAMPLES_DIR "/run-demo.sh' '" QM_KEYWORDS_PROGRAM "' out");
  }

  std::string DemoSaid() const {
    return ReadFile(fFolder / "demo.txt") + "\n--- the program:\n" + ReadFile(Out("program-output.txt"));
  }
  fs::path Out(const std::string& name) const { return fFolder / "out" / name; }
  std::string Result(const char* extension) const { return Out(std::string(kDemoName) + extension).string(); }

private:
  // Runs a shell step in the test's folder, its output added to demo.txt.
  int RunStep(const std::string& step) {
    const std::string command = "cd '" + fFolder.string() + "' && TMPDIR='" + PathOf("tmp") + "' XDG_DATA_HOME='" +
                                PathOf("data") + "' " + step + " >> '" + PathOf("demo.txt") + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(DemoTest, TheDemosScriptRunsAndMakesItsDataFileExportsAndPictures) {
  ASSERT_EQ(RunDemo(), 0) << DemoSaid();
  const std::string said = ReadFile(fFolder / "demo.txt");
  EXPECT_NE(said.find("key words of the 2016 address against the reference corpus"), std::string::npos) << said;
  EXPECT_NE(said.find("  ALPHA "), std::string::npos) << said;
  const std::string transcript = ReadFile(Out("transcript.txt"));

  // The entries panel shows a job's progress or a list's count, never a
  // figure that other work (the source text's reading) posts.
  const std::vector<std::string> entries = EntriesPanelLines(transcript);
  ASSERT_FALSE(entries.empty()) << transcript;
  for (const std::string& entry : entries)
    EXPECT_TRUE(std::regex_match(entry, std::regex(R"re("[0-9]+(%| entries)")re"))) << entry;

  // The data file holds the key words with their plots and links.
  keywords::T_WholeKeywordsHolder back(nullptr, nullptr, nullptr, platform::list_type::KeyWords, false, false,
                                       nullptr);
  ASSERT_TRUE(back.ReadWholeFromFile(Result(".qkw"), platform::tool_type::KeyWordsTool));
  ASSERT_NE(back.KWs(), nullptr);
  EXPECT_EQ(entries.back(), "\"" + std::to_string(back.KWs()->Count()) + " entries\"");
  EXPECT_TRUE(back.KWs()->Settings.PlotsComputed());
  EXPECT_TRUE(back.KWs()->Settings.LinksComputed());
  EXPECT_GT(back.KWPlots().Count(), 0);
  EXPECT_GT(back.KWLinks().Count(), 0);

  // The exports: ALPHA, commoner than GAMMA in the speech, comes first in
  // keyness order.
  const std::string text = Utf16FileAsUtf8(Result(".txt"));
  EXPECT_NE(text.find("Key word"), std::string::npos) << text;
  const std::size_t alpha = text.find("\tALPHA\t");
  const std::size_t gamma = text.find("\tGAMMA\t");
  ASSERT_NE(alpha, std::string::npos) << text;
  ASSERT_NE(gamma, std::string::npos) << text;
  EXPECT_LT(alpha, gamma) << text;

  const std::string xml = ReadFile(Result(".xml"));
  EXPECT_NE(xml.find("<Key_word>ALPHA</Key_word>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Key_word>GAMMA</Key_word>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<percent>"), std::string::npos) << "the % column named" << xml;
  EXPECT_NE(xml.find("<RC._percent>"), std::string::npos) << xml;

  const std::string cells = WorkbookCells(Result(".xls"));
  EXPECT_NE(cells.find("'Key word'"), std::string::npos) << "the heading row: " << cells;
  EXPECT_NE(cells.find("'ALPHA'"), std::string::npos) << cells;
  EXPECT_NE(cells.find("'GAMMA'"), std::string::npos) << cells;

  // Each picture is the size its form was painted at, holds the form's
  // controls, and shows something on its background.
  for (const char* picture : {"main-window.png", "word-cloud.png"}) {
    const std::vector<int> sizes = SnapshotSizes(transcript, picture);
    ASSERT_EQ(sizes.size(), 4u) << picture << "\n" << transcript;
    const platform::TBitmap pixels = platform::testing::ReadPng(Out(picture).string());
    EXPECT_EQ(pixels.Width(), sizes[0]) << picture;
    EXPECT_EQ(pixels.Height(), sizes[1]) << picture;
    EXPECT_GE(sizes[0], sizes[2]) << picture;
    EXPECT_GE(sizes[1], sizes[3]) << picture;
    EXPECT_GT(DarkPixels(pixels), 200) << picture;
  }

  // Every dialog that asks took the demo's answer (only a message with
  // nothing to choose goes by its default), and the run left nothing among
  // the temporary files.
  std::istringstream lines(transcript);
  for (std::string line; std::getline(lines, line);)
    if (line.ends_with(" (default)")) {
      EXPECT_TRUE(line.ends_with("[ok] -> ok (default)")) << line;
    }
  EXPECT_TRUE(fs::is_empty(fFolder / "tmp"));
}

// The key words made in the wizard, and the data file opened: either way
// the source-text page reads the text behind the other pages, and the
// entries panel keeps saying how many key words there are.
TEST_F(DemoTest, TheEntriesPanelKeepsItsCountOnceKeyWordsAreMadeOrOpened) {
  ASSERT_EQ(MakeWordLists(), 0) << DemoSaid();
  const auto last_entries_line = [&] {
    const std::vector<std::string> lines = EntriesPanelLines(ReadFile(fFolder / "transcript.txt"));
    return lines.empty() ? std::string() : lines.back();
  };
  ASSERT_EQ(RunProgram(MakeKeyWordsOf("out/study.qwl", "out/reference.qwl") + "command 1\nwait-idle\nquit\n",
                       "save @OUT@/made.qkw\n"),
            0)
      << ProgramSaid();
  const std::string made = last_entries_line();
  EXPECT_TRUE(std::regex_match(made, std::regex(R"("[1-9][0-9]* entries")"))) << ProgramSaid();

  // File > Open.
  ASSERT_EQ(RunProgram("command 3\nwait-idle\nquit\n", "open @OUT@/made.qkw\n"), 0) << ProgramSaid();
  EXPECT_EQ(last_entries_line(), made) << ProgramSaid();
  EXPECT_TRUE(std::regex_match(last_entries_line(), std::regex(R"("[1-9][0-9]* entries")"))) << ProgramSaid();
}

}  // namespace
}  // namespace qm::app::testing
