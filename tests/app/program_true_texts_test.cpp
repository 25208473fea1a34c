// What the real `keywords` program says, driven by script without a
// screen, where it once said what was not so: the reason a plot cannot be
// made of the key words of several texts, the question before the
// associates are computed again, the help pages of View > Auto column
// width, View > Column Totals and saving, and an option it does not take.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/main_window_jobs.h"
#include "platform/rt/utf.h"
#include "tests/app/program_script_support.h"

namespace qm::app::testing {
namespace {

namespace fs = std::filesystem;

// The text of the last dialog with that resource id in the transcript;
// empty when none was shown.
std::string DialogText(const std::string& transcript, const std::string& id) {
  const std::regex dialog("dialog " + id + R"re( "[^"]*" "([^"]*)")re");
  std::string text;
  for (auto it = std::sregex_iterator(transcript.begin(), transcript.end(), dialog); it != std::sregex_iterator(); ++it)
    text = (*it)[1];
  return text;
}

// Lower case, every run of blanks and line ends one blank, mark-up gone.
std::string Plain(std::string text) {
  text = std::regex_replace(text, std::regex("<[^>]*>"), "");
  text = std::regex_replace(text, std::regex(R"(\s+)"), " ");
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Compute > Plot of key words made from a word list of several texts:
// there is no single text to plot, and the status bar says that (the
// texts themselves were never looked for).
TEST_F(ProgramScriptTest, KeyWordsOfSeveralTextsHaveNoPlotAndTheStatusBarSaysWhy) {
  keywords::testing::TWordListFixture several = TextFixture(u"/texts/first.txt");
  several.texts.push_back(u"/texts/second.txt");
  keywords::testing::SavedWordList(several, PathOf("several.lst"));
  ASSERT_EQ(RunProgram(MakeKeyWordsOf("several.lst") + "command 39\nwait-idle\nquit\n", "_QMDoYouWantToSaveXY no\n"), 0)
      << ProgramSaid();
  const std::string transcript = ReadFile(fFolder / "transcript.txt");
  EXPECT_NE(transcript.find("status REzuzOdeZadaz panel 2: \"" + platform::Utf16ToUtf8(kNoPlotOfSeveralTexts) + "\""),
            std::string::npos)
      << transcript;
}

// The associates of a key-word database, computed again: the question
// reads as one question.
TEST_F(ProgramScriptTest, TheQuestionBeforeTheAssociatesAreComputedAgainEndsInOneQuestionMark) {
  const fs::path zip = MadeBatchZip();
  ASSERT_FALSE(zip.empty());
  ASSERT_EQ(RunProgram("command 8\npage KW Database\nset TFormStartWizardK.ElFileNameEditKWDbase " + zip.string() +
                           "\nclick TFormStartWizardK.ButtonKWDatabase\nwait-idle\ncommand 45\nwait-idle\nquit\n",
                       "_QMOKToDoXQ no\n_QMDoYouWantToSaveXY no\n"),
            0)
      << ProgramSaid();
  const std::string transcript = ReadFile(fFolder / "transcript.txt");
  EXPECT_EQ(DialogText(transcript, "_QMOKToDoXQ"), "OK to compute the associates again?") << transcript;
}

// View > Auto column width says, when chosen, that it changes no width;
// the help page of the columns says the same.
TEST_F(ProgramScriptTest, TheColumnsHelpPageSaysWhatAutoColumnWidthDoes) {
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + "command 166\nwait-idle\nquit\n", "_QMDoYouWantToSaveXY no\n"), 0)
      << ProgramSaid();
  const std::string said = DialogText(ReadFile(fFolder / "transcript.txt"), "-");
  ASSERT_NE(said.find("not available"), std::string::npos) << said;
  const std::string page = Plain(ReadFile(fs::path(QM_BUILD_DIR) / "share/quillmark-keywords/help/columns_layout.htm"));
  std::string told = Plain(said);
  if (told.ends_with('.')) told.pop_back();
  EXPECT_NE(page.find(told), std::string::npos) << page;
  EXPECT_FALSE(std::regex_search(page, std::regex("auto column width[^.]*change widths"))) << page;
}

// View > Column Totals asks before it computes, adds no row to the grid,
// and the workbook of Save As > Excel spreadsheet holds the totals; the
// export then asks whether to view the file. The help pages of the column
// totals and of saving say so, in the program's own words.
TEST_F(ProgramScriptTest, TheColumnTotalsAndSavingHelpPagesSayWhatTheProgramDoes) {
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) +
                           "snapshot before.png\ncommand 114\nwait-idle\nsnapshot after.png\ncommand 28\n"
                           "set TSaveAsTxtDlgFeb2012.FileNameEdit @OUT@/totals.xls\n"
                           "click TSaveAsTxtDlgFeb2012.OKButton\nwait-idle\nquit\n",
                       "_QMOKToDoXQ yes\n_QMViewFileNow no\n_QMDoYouWantToSaveXY no\n"),
            0)
      << ProgramSaid();
  const std::string transcript = Transcript();
  const fs::path help = fs::path(QM_BUILD_DIR) / "share/quillmark-keywords/help";
  const std::string totals_page = Plain(ReadFile(help / "column_totals.htm"));
  const std::string question = DialogText(transcript, "_QMOKToDoXQ");
  ASSERT_EQ(question, "OK to compute the column totals?") << transcript;
  EXPECT_NE(totals_page.find(Plain(question)), std::string::npos) << totals_page;
  // The grid's rows, as the snapshots list them, stay as they were.
  const std::regex rows(R"(grid GvStringGridKWs [^\n]*(rows [^\n]*))");
  std::vector<std::string> grids;
  for (auto it = std::sregex_iterator(transcript.begin(), transcript.end(), rows); it != std::sregex_iterator(); ++it)
    grids.push_back((*it)[1]);
  ASSERT_EQ(grids.size(), 2u) << transcript;
  EXPECT_EQ(grids[0], grids[1]);
  EXPECT_NE(totals_page.find("the grid does not show them"), std::string::npos) << totals_page;
  // The workbook's own text (UTF-16): its heading of the totals.
  std::string heading;
  for (const char c : std::string("Basic statistics")) heading += {c, '\0'};
  EXPECT_NE(ReadFile(fFolder / "totals.xls").find(heading), std::string::npos);
  EXPECT_NE(totals_page.find("\"basic statistics\""), std::string::npos) << totals_page;

  const std::string view = DialogText(transcript, "_QMViewFileNow");
  ASSERT_TRUE(view.ends_with("View the file now?")) << transcript;
  const std::string saving_page = Plain(ReadFile(help / "save_as.htm"));
  EXPECT_NE(saving_page.find("\"view the file now?\""), std::string::npos) << saving_page;
}

// An option the program does not take is said to be one, pointing to
// --help, with exit status 2; it is not looked for as a file.
TEST_F(ProgramScriptTest, AnOptionTheProgramDoesNotTakeIsSaidToBeOne) {
  const struct {
    const char* arguments;
    const char* said;
  } cases[] = {
      {"--version", "keywords: unknown option --version (keywords --help tells what the program takes)"},
      {"--new story.txt", "keywords: --new goes alone, with nothing beside it (keywords --help tells"},
      {"story.txt --help", "keywords: --help goes alone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(RunProgram("", "", QM_KEYWORDS_PROGRAM, c.arguments), 2) << ProgramSaid();
    EXPECT_NE(ProgramSaid().find(c.said), std::string::npos) << ProgramSaid();
    EXPECT_EQ(ProgramSaid().find("Could not find"), std::string::npos) << ProgramSaid();
  }
}

}  // namespace
}  // namespace qm::app::testing
