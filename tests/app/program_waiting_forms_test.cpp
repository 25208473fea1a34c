// Forms that wait for a person's answer while the real `keywords` program
// runs a script without a screen: the search-and-replace dialog stopped at
// a hit and the batch set-up window. The script answers them (a line of
// its own, or the answers file) and goes on; a script that ends while one
// still waits says which and fails, rather than closing over the work it
// set out to do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/script_transcript.h"
#include "tests/app/program_script_support.h"

namespace qm::app::testing {
namespace {

class ProgramWaitingFormsTest : public ProgramScriptTest {};

// The key words made, then a search of the key-word column for every word
// ending in A (ALPHA, BETA, GAMMA): it stops at its first hit.
const std::string kSearchStarted = std::string(kMakeKeyWords) +
                                   "command 17\nwait-idle\nset TSearchReplaceDlg.ComboBoxSearch *A\n"
                                   "click TSearchReplaceDlg.ButtonOK\n";
constexpr const char* kKeepNothing = "_QMDoYouWantToSaveXY no\n";

struct TSearchAnswerCase {
  const char* name;
  std::string script_after_ok;
  std::string answers;
  int exit_status;
  std::vector<std::string> said;  // in this order in the transcript
};

TEST_F(ProgramWaitingFormsTest, ASearchStoppedAtAHitIsAnsweredOrNamedWhenTheScriptEnds) {
  const TSearchAnswerCase cases[] = {
      {"the script's next line runs while the search waits",
       "quit\n", kKeepNothing, 0,
       {"script line 11: quit", "quit: the main form closes"}},
      {"a line of the script answers the hit",
       "click TSearchReplaceDlg.ButtonSkipAll\nwait-idle\nquit\n", kKeepNothing, 0,
       {"script line 11: click TSearchReplaceDlg.ButtonSkipAll", "script line 13: quit"}},
      {"the answers file answers each hit, and the search ends with what it found",
       "wait-idle\nexpect No more\nquit\n",
       std::string(kKeepNothing) + "TSearchReplaceDlg ButtonSkip\nTSearchReplaceDlg ButtonSkip\n"
                                   "TSearchReplaceDlg ButtonSkip\n",
       0,
       {"form TSearchReplaceDlg -> click ButtonSkip (answered)", "form TSearchReplaceDlg -> click ButtonSkip (answered)",
        "form TSearchReplaceDlg -> click ButtonSkip (answered)", "dialog _QMNoMoreSFound", "script line 13: quit"}},
      {"cancel in the answers file closes the dialog",
       "wait-idle\nquit\n", std::string(kKeepNothing) + "TSearchReplaceDlg cancel\n", 0,
       {"form TSearchReplaceDlg -> cancel (answered)", "script line 12: quit"}},
      {"a script that ends while the search waits fails and names the dialog",
       "", kKeepNothing, platform::kScriptFailedExitStatus,
       {"script failed: the script ended with form TSearchReplaceDlg waiting for a person's answer"}},
  };
  for (const TSearchAnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunProgram(kSearchStarted + c.script_after_ok, c.answers), c.exit_status) << ProgramSaid();
    const std::string transcript = Transcript();
    std::size_t at = transcript.find("click TSearchReplaceDlg.ButtonOK");
    ASSERT_NE(at, std::string::npos) << transcript;
    for (const std::string& line : c.said) {
      at = transcript.find(line, at);
      ASSERT_NE(at, std::string::npos) << line << "\n" << transcript;
      ++at;
    }
  }
}

// The batch set-up window waits for OK; a script that ends there has made
// no batch, and says so.
TEST_F(ProgramWaitingFormsTest, AScriptThatLeavesTheBatchSetUpWaitingFailsAndNamesIt) {
  EXPECT_EQ(RunProgram("command 8\nset TFormStartWizardK.ElFileNameEditTexts @OUT@/speech.lst;@OUT@/address.lst\n"
                       "set TFormStartWizardK.ElFileNameEditRefCorpus @OUT@/corpus.lst\n"
                       "click TFormStartWizardK.MakeBatchButton\nwait-idle\n",
                       std::string(kBatchAnswers)),
            platform::kScriptFailedExitStatus)
      << ProgramSaid();
  EXPECT_NE(Transcript().find("script failed: the script ended with form TFormBatchProcessSetup waiting for a "
                              "person's answer"),
            std::string::npos)
      << Transcript();
  EXPECT_EQ(Transcript().find("script done; the program closes"), std::string::npos) << Transcript();
}

}  // namespace
}  // namespace qm::app::testing
