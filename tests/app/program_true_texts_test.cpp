// What the real `keywords` program says, driven by script without a
// screen, where it once said what was not so: the reason a plot cannot be
// made of the key words of several texts, the question before the
// associates are computed again, the help page of View > Auto column
// width, and an option it does not take.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <string>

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
