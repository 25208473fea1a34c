// What the main window's status bar says once work is over: no panel keeps
// the words or per cents of a job that has ended, and the row panel names
// the row that is chosen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "tests/app/program_script_support.h"

namespace qm::app::testing {
namespace {

// The last text the transcript gives each panel of the main window, from
// a place in it on.
std::map<int, std::string> LastPanelTexts(const std::string& transcript, std::size_t from = 0) {
  static const std::regex said(R"re(status REzuzOdeZadaz panel (\d+): "([^"\n]*)")re");
  std::map<int, std::string> last;
  const std::string part = transcript.substr(from);
  for (std::sregex_iterator it(part.begin(), part.end(), said), end; it != end; ++it)
    last[std::stoi((*it)[1].str())] = (*it)[2].str();
  return last;
}

// A job's words ("Reading frequencies") or per cents ("0%", "99%").
bool SaysWork(const std::string& text) {
  static const std::regex work(R"(^[0-9]+%$|Reading|Sorting|Computing|frequencies)");
  return std::regex_search(text, work);
}

// A text made key words from the command line, then plotted, linked and
// exported with the first row chosen.
TEST_F(ProgramScriptTest, NoPanelKeepsTheWordsOfWorkThatHasEnded) {
  {
    std::ofstream text(PathOf("text.txt"));
    for (int i = 0; i < 500; ++i) {
      std::string word = "W";
      for (int n = i; n > 0; n /= 26) word += static_cast<char>('A' + n % 26);
      text << word << " ALPHA " << word << (i % 10 == 9 ? " GAMMA .\n" : " BETA ");
    }
  }
  std::filesystem::create_directories(fFolder / "home");
  std::ofstream(PathOf("home/keywords_settings.txt")) << "reference_corpus = \"" << PathOf("corpus.lst") << "\"\n";
  ASSERT_EQ(RunProgram(R"(wait-idle
page plot
wait-idle
page KWs
command 41
wait-idle
page KWs
grid KWs select 1 1
command 2
set TSaveAsTxtDlgFeb2012.FileNameEdit @OUT@/kws.txt
click TSaveAsTxtDlgFeb2012.OKButton
wait-idle
quit
)",
                       "_QMViewFileNow no\n_QMDoYouWantToSaveXY no\n", QM_KEYWORDS_PROGRAM,
                       "'" + PathOf("text.txt") + "'"),
            0)
      << ProgramSaid();
  const std::string transcript = ReadFile(fFolder / "transcript.txt");
  struct TStep {
    const char* after;  // the script line after which the panels are read
    const char* until;  // the next step's line
  };
  for (const TStep& step : {TStep{"script ", "page plot"}, TStep{"page plot", "command 41"},
                            TStep{"command 41", "command 2"}, TStep{"command 2", "quit"}}) {
    SCOPED_TRACE(step.after);
    const std::size_t from = transcript.find(step.after);
    const std::size_t until = transcript.find(step.until, from + 1);
    ASSERT_NE(until, std::string::npos) << transcript;
    for (const auto& [panel, text] : LastPanelTexts(transcript.substr(0, until), from))
      EXPECT_FALSE(SaysWork(text)) << "panel " << panel << " still says \"" << text << "\"\n" << transcript;
  }
  std::map<int, std::string> at_end = LastPanelTexts(transcript, transcript.find("grid KWs select"));
  EXPECT_EQ(at_end[1], "Row 1") << transcript;
}

// Each reading of a text names it on the long-message panel before it is
// read: for the word list its key words come from, then for the
// source-text page, which loads it when the key words are shown, and for
// its plot.
TEST_F(ProgramScriptTest, EachReadingOfTheTextNamesIt) {
  {
    std::ofstream text(PathOf("big.txt"));
    for (int i = 0; i < 300; ++i) text << "W" << i % 37 << " ALPHA BETA " << (i % 5 == 4 ? "GAMMA .\n" : "");
  }
  std::filesystem::create_directories(fFolder / "home");
  std::ofstream(PathOf("home/keywords_settings.txt")) << "reference_corpus = \"" << PathOf("corpus.lst") << "\"\n";
  ASSERT_EQ(RunProgram("wait-idle\npage plot\nwait-idle\nquit\n", "", QM_KEYWORDS_PROGRAM,
                       "'" + PathOf("big.txt") + "'"),
            0)
      << ProgramSaid();
  const std::string transcript = ReadFile(fFolder / "transcript.txt");
  const std::string named = "status REzuzOdeZadaz panel 8: \"" + PathOf("big.txt") + "\"\n";
  // How often the text is named from one place of the transcript to the next.
  const auto namings = [&](const std::string& from, const std::string& until) {
    const std::size_t begin = transcript.find(from);
    const std::size_t end = transcript.find(until, begin);
    int count = 0;
    for (std::size_t at = transcript.find(named, begin); at < end; at = transcript.find(named, at + 1)) ++count;
    return count;
  };
  ASSERT_NE(transcript.find(" entries\""), std::string::npos) << transcript;
  EXPECT_EQ(namings("", " entries\""), 1) << "the word list\n" << transcript;
  EXPECT_EQ(namings(" entries\"", "script line 1"), 1) << "the source-text page\n" << transcript;
  EXPECT_EQ(namings("script line 2: page plot", "script line 3"), 1) << "the plot\n" << transcript;
}

// A word list of more than 2,048 words sorted while its key words are
// made says so, with the sort and the language, on the long-message panel,
// never on the short one.
TEST_F(ProgramScriptTest, AWordListsSortIsSaidOnTheLongMessagePanel) {
  WriteTextOfNewWords(PathOf("many.txt"), 3000, "alpha zeta omega");
  std::filesystem::create_directories(fFolder / "home");
  std::ofstream(PathOf("home/keywords_settings.txt")) << "reference_corpus = \"" << PathOf("corpus.lst") << "\"\n";
  ASSERT_EQ(RunProgram("wait-idle\nquit\n", "", QM_KEYWORDS_PROGRAM, "'" + PathOf("many.txt") + "'"), 0)
      << ProgramSaid();
  const std::string transcript = ReadFile(fFolder / "transcript.txt");
  EXPECT_NE(transcript.find("status REzuzOdeZadaz panel 8: \"Sort: alphabetical (English)\""), std::string::npos)
      << transcript;
  EXPECT_EQ(transcript.find("panel 3: \"Sort: "), std::string::npos) << transcript;
}

}  // namespace
}  // namespace qm::app::testing
