// The real program reads fonts only when it draws or lays out: without a
// screen, a run that makes and saves key words never starts the font
// configuration (the main window's grids measure their rows and headings
// when their sizes are first read), while a run that takes pictures draws
// the same pictures and writes the same workbook whichever of them
// measured first. The font configuration library says what it loads when
// FC_DEBUG asks it to ("Loading config file ...").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/program_script_support.h"

namespace qm::app::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFontsRead = "Loading config file";

class ProgramFontReadingTest : public ProgramScriptTest {
protected:
  void SetUp() override {
    ProgramScriptTest::SetUp();
    // The home folder is the test's own.
    fEnvironment = "FC_DEBUG=1024 HOME='" + fFolder.string() + "'";
    fs::create_directories(fFolder / "home");
    std::ofstream(PathOf("home/keywords_settings.txt")) << "reference_corpus = \"" << PathOf("corpus.lst") << "\"\n";
    std::ofstream text(PathOf("text.txt"));
    for (int line = 0; line < 40; ++line) text << "alpha alpha gamma the of low beta\n";
  }

  // The lines of the run's transcript that say where the grids' cells
  // stand in its last picture.
  std::vector<std::string> LastPicturesGrids() {
    std::istringstream transcript(ReadFile(fFolder / "transcript.txt"));
    std::vector<std::string> places;
    for (std::string line; std::getline(transcript, line);) {
      if (line.starts_with("snapshot of ")) places.clear();
      if (line.starts_with("grid ")) places.push_back(line);
    }
    return places;
  }
};

// The key words made through the wizard and saved. (A dialog of the
// program's own, such as the export's, lays itself out by its texts.)
const std::string kKeyWordsMadeAndSaved = std::string(kMakeKeyWords) + R"(command 1
wait-idle
quit
)";

constexpr const char* kExportAnswers = "_QMViewFileNow no\n";

TEST_F(ProgramFontReadingTest, AKeyWordRunThatDrawsNothingReadsNoFontConfiguration) {
  struct TCase {
    const char* run;
    std::string script;
    const char* answers;
    const char* arguments;
    std::vector<const char*> made;
    const char* said;
  };
  const TCase cases[] = {
      {"the key words of a raw text from the command line", "", "", "text.txt", {"data/quillmark/word-lists/text.qwl"},
       "text.txt: 6 key words"},
      {"key words made and saved by script", kKeyWordsMadeAndSaved, "save @OUT@/made.qkw\n", "", {"made.qkw"},
       "made.qkw Saved OK"},
  };
  for (const TCase& c : cases) {
    ASSERT_EQ(RunProgram(c.script, c.answers, QM_KEYWORDS_PROGRAM, c.arguments), 0)
        << c.run << ProgramSaid();
    for (const char* made : c.made) EXPECT_TRUE(fs::exists(fFolder / made)) << c.run << ": " << made;
    EXPECT_NE(ProgramSaid().find(c.said), std::string::npos) << c.run << ProgramSaid();
    EXPECT_EQ(ProgramSaid().find(kFontsRead), std::string::npos) << c.run << ProgramSaid();
  }
}

TEST_F(ProgramFontReadingTest, PicturesAndWorkbooksAreTheSameWhicheverMeasuresTheGridsFirst) {
  const std::string export_workbook = R"(command 28
set TSaveAsTxtDlgFeb2012.FileNameEdit @OUT@/@NAME@.xls
check TSaveAsTxtDlgFeb2012.IncludeHeadings 1
click TSaveAsTxtDlgFeb2012.OKButton
wait-idle
)";
  const auto named = [](std::string text, const std::string& name) {
    for (std::size_t at; (at = text.find("@NAME@")) != std::string::npos;) text.replace(at, 6, name);
    return text;
  };
  // First a picture, then the workbook (its column widths and row heights
  // are the grid's), then the same picture again.
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + "snapshot REzuzOdeZadaz drawn-first.png\n" +
                           named(export_workbook, "drawn-first") +
                           "snapshot REzuzOdeZadaz drawn-first-again.png\nquit\n",
                       kExportAnswers),
            0)
      << ProgramSaid();
  // The library says what it reads: a picture reads the fonts.
  EXPECT_NE(ProgramSaid().find(kFontsRead), std::string::npos) << ProgramSaid();
  const std::vector<std::string> drawn_first = LastPicturesGrids();
  // The workbook first, then the picture.
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + named(export_workbook, "exported-first") +
                           "snapshot REzuzOdeZadaz exported-first.png\nquit\n",
                       kExportAnswers),
            0)
      << ProgramSaid();
  const std::vector<std::string> exported_first = LastPicturesGrids();

  EXPECT_FALSE(drawn_first.empty());
  EXPECT_EQ(drawn_first, exported_first);
  EXPECT_EQ(ReadFile(fFolder / "drawn-first.xls"), ReadFile(fFolder / "exported-first.xls"));
  const std::string picture = ReadFile(fFolder / "exported-first.png");
  EXPECT_FALSE(picture.empty());
  EXPECT_EQ(ReadFile(fFolder / "drawn-first-again.png"), picture);
}

}  // namespace
}  // namespace qm::app::testing
