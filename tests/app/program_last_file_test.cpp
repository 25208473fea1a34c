// The last file and a new job, through the real `keywords` program driven
// by script without a screen: the file opened (a list, or a batch zip whose
// list is chosen) is the one the last-file item opens again, in the same
// run and in the next, which reopens it at start when the settings say so;
// File > New with results shown starts another copy of the program.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/program_script_support.h"
#include "tests/test_event_waits.h"

namespace qm::app::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBatchQuestion = "_QMDoYouWantToOpenBatchFileToSeeIndividualLists";
constexpr std::string_view kNoLastFile = "There is no last file to open.";

class ProgramLastFileTest : public ProgramScriptTest {
protected:
  std::string Settings() { return ReadFile(fFolder / "home/settings.txt"); }
  // The transcript from the script's last line that takes the action on.
  std::string TranscriptFrom(const std::string& action) {
    const std::string transcript = Transcript();
    const std::size_t at = transcript.rfind(": " + action + "\n");
    return at == std::string::npos ? std::string() : transcript.substr(at);
  }
};

// A batch zip opened by File > Open, and one of its lists chosen, is the
// last file: after File > Close the last-file item offers the zip's lists
// again, in this run and in the next. It is so with no last file before,
// and after a saved list opened earlier in the run.
TEST_F(ProgramLastFileTest, ABatchZipWhoseListIsChosenIsTheLastFile) {
  const fs::path zip = MadeBatchZip();
  ASSERT_FALSE(zip.empty());
  SaveKeyWords();
  struct TCase {
    const char* name;
    std::string before;  // script
    std::string answers;
  };
  const TCase cases[] = {
      {"no last file before", "", ""},
      {"a list opened before", "command 3\nwait-idle\n",
       "open @OUT@/made.qkw\n_QMStartNewToolInstance no\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(fFolder / "home");
    const std::string yes_to_lists = std::string(kBatchQuestion) + " yes\n";
    ASSERT_EQ(RunProgram(c.before + "command 3\nwait-idle\nchoose 1\nwait-idle\n"
                                    "command 26\nwait-idle\ncommand 161\nwait-idle\nquit\n",
                         c.answers + "open " + zip.string() + "\n" + yes_to_lists + yes_to_lists +
                             "_QMDoYouWantToSaveXY no\n"),
              0)
        << ProgramSaid() << Transcript();
    EXPECT_NE(TranscriptFrom("choose 1").find(" entries\""), std::string::npos) << Transcript();
    const std::string reopened = TranscriptFrom("command 161");
    EXPECT_NE(reopened.find(kBatchQuestion), std::string::npos) << Transcript();
    EXPECT_EQ(reopened.find(kNoLastFile), std::string::npos) << Transcript();
    EXPECT_NE(Settings().find("\nLastFileName.tool2=" + zip.string() + "\n"), std::string::npos) << Settings();

    ASSERT_EQ(RunProgram("command 161\nwait-idle\nchoose 1\nwait-idle\nquit\n",
                         yes_to_lists + "_QMDoYouWantToSaveXY no\n"),
              0)
        << ProgramSaid() << Transcript();
    EXPECT_NE(TranscriptFrom("command 161").find(kBatchQuestion), std::string::npos) << Transcript();
    EXPECT_NE(TranscriptFrom("choose 1").find(" entries\""), std::string::npos) << Transcript();
  }
}

// A list opened is kept as the last file, and its folder as the last one
// opened from, in the settings file at once, beside the person's own lines;
// the next run, with no file named and the settings asking for it, opens
// it again at start, and its last-file item opens it too.
TEST_F(ProgramLastFileTest, TheLastFileIsKeptForTheNextRunWhichReopensIt) {
  SaveKeyWords();
  WriteSettings("# mine\nRetrieveLastFile=true\n");
  ASSERT_EQ(RunProgram("command 3\nwait-idle\nexpect [0-9]+ entries\nquit\n", "open @OUT@/made.qkw\n"), 0)
      << ProgramSaid();
  const std::string settings = Settings();
  for (const std::string& line : std::vector<std::string>{"# mine", "RetrieveLastFile=true",
                                                          "LastFileName.tool2=" + PathOf("made.qkw"),
                                                          "LastOpenedFolder.tool2=" + fFolder.string()})
    EXPECT_NE(("\n" + settings).find("\n" + line + "\n"), std::string::npos) << line << " in\n" << settings;

  ASSERT_EQ(RunProgram("wait-idle\ncommand 26\nwait-idle\ncommand 161\nwait-idle\nquit\n",
                       "_QMDoYouWantToSaveXY no\n"),
            0)
      << ProgramSaid() << Transcript();
  // Opened at start, as a file named on the command line is.
  EXPECT_NE(ProgramSaid().find(PathOf("made.qkw") + ": "), std::string::npos) << ProgramSaid();
  const std::string reopened = TranscriptFrom("command 161");
  EXPECT_NE(reopened.find(" entries\""), std::string::npos) << Transcript();
  EXPECT_EQ(reopened.find(kNoLastFile), std::string::npos) << Transcript();
}

// A list named on the command line by its name in the current folder is
// kept by its whole path: the next run, started in another folder, reopens
// it at start.
TEST_F(ProgramLastFileTest, ALastFileNamedRelativelyIsReopenedFromAnotherFolder) {
  SaveKeyWords();
  WriteSettings("RetrieveLastFile=true\n");
  ASSERT_EQ(RunProgram("wait-idle\nexpect [0-9]+ entries\nquit\n", "", QM_KEYWORDS_PROGRAM, "made.qkw"), 0)
      << ProgramSaid();
  EXPECT_NE(Settings().find("\nLastFileName.tool2=" + PathOf("made.qkw") + "\n"), std::string::npos) << Settings();

  const fs::path elsewhere = fFolder / "elsewhere";
  fs::create_directories(elsewhere);
  ASSERT_EQ(RunProgram("wait-idle\nexpect [0-9]+ entries\nquit\n", "", QM_KEYWORDS_PROGRAM, "", elsewhere), 0)
      << ProgramSaid() << Transcript();
  EXPECT_NE(ProgramSaid().find(PathOf("made.qkw") + ": "), std::string::npos) << ProgramSaid();
}

// File > New with key words shown starts another copy of the program (a
// real one, which the script does not drive) for the new job: it opens the
// getting-started window, not the last file it could reopen, and, without
// a screen, says so on the standard output it shares with this copy. The
// results shown stay, and nobody is told that no copy can be started.
TEST_F(ProgramLastFileTest, FileNewWithResultsShownStartsACopyThatGetsStarted) {
  // The key words are saved first: the copy finds a last file to reopen.
  WriteSettings("RetrieveLastFile=true\n");
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + "command 1\nwait-idle\ncommand 8\nwait-idle\nquit\n",
                       "save @OUT@/made.qkw\n"),
            0)
      << ProgramSaid() << Transcript();
  ASSERT_NE(Settings().find("LastFileName.tool2=" + PathOf("made.qkw")), std::string::npos) << Settings();
  const std::string told = TranscriptFrom("command 8");
  EXPECT_NE(told.find("Another copy of the program opens for the new job"), std::string::npos) << Transcript();
  EXPECT_EQ(told.find("no other copy"), std::string::npos) << Transcript();

  const std::string copy_said = "keywords: \"Getting Started...\" opened for a new job";
  test_support::TFileChanges changes;
  changes.Watch(fFolder, IN_CLOSE_WRITE);
  test_support::LookUntil(changes, std::chrono::steady_clock::now() + std::chrono::minutes(5),
                          [&] { return ProgramSaid().find(copy_said) != std::string::npos; });
  EXPECT_NE(ProgramSaid().find(copy_said), std::string::npos) << ProgramSaid();
  EXPECT_EQ(ProgramSaid().find("made.qkw: "), std::string::npos) << "the copy reopened the last file: " << ProgramSaid();
}

// File > New with key words shown, after the program's file was replaced
// (an upgrade moved a new one into place) or removed since the program
// started: the file now at the program's path is started, a stand-in that
// notes its parameter here; with none there, the user is told why no
// copy started.
TEST_F(ProgramLastFileTest, FileNewAfterTheProgramsFileWasReplacedStartsTheNewOneOrSaysWhyNot) {
  const fs::path bin = fFolder / "replaced";
  fs::create_directories(bin);
  const fs::path program = bin / "keywords";
  const fs::path started = fFolder / "started.txt";
  // Runs the program from its file, which is gone from its path (and, when
  // asked, another put there) before the program starts: the system then
  // names the running program's file ".../keywords (deleted)".
  const fs::path run = fFolder / "run-replaced.sh";
  std::string script = R"(#!/bin/sh
cp "$PROGRAM" "$AT"
exec 3< "$AT"
rm "$AT"
if [ -n "$REPLACED" ]; then
  printf '#!/bin/sh\necho "started: $*" >> "%s"\n' "$STARTED" > "$AT"
  chmod +x "$AT"
fi
exec /proc/self/fd/3 "$@"
)";
  std::ofstream(run) << script;
  fs::permissions(run, fs::perms::owner_all);
  for (const bool replaced : {true, false}) {
    SCOPED_TRACE(replaced ? "replaced" : "removed");
    fs::remove(started);
    fEnvironment = "PROGRAM='" + std::string(QM_KEYWORDS_PROGRAM) + "' AT='" + program.string() + "' STARTED='" +
                   started.string() + "'" + (replaced ? " REPLACED=1" : "");
    ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + "command 8\nwait-idle\nquit\n", "_QMDoYouWantToSaveXY no\n",
                         run.string()),
              0)
        << ProgramSaid() << Transcript();
    const std::string told = TranscriptFrom("command 8");
    if (replaced) {
      EXPECT_NE(told.find("Another copy of the program opens for the new job"), std::string::npos) << Transcript();
      test_support::TFileChanges changes;
      changes.Watch(fFolder, IN_CLOSE_WRITE);
      test_support::LookUntil(changes, std::chrono::steady_clock::now() + std::chrono::minutes(5),
                              [&] { return ReadFile(started).ends_with('\n'); });
      EXPECT_EQ(ReadFile(started), "started: --new\n");
    } else {
      EXPECT_NE(told.find("Another copy of the program could not be started for the new job: the program's file " +
                          program.string() + " was removed after this copy started"),
                std::string::npos)
          << Transcript();
    }
  }
}

// File > Open from the source-text page, with key words shown, answered
// Yes to "start another copy": the file is chosen here and another copy
// of the program (a real one, which the script does not drive) opens it,
// saying so, without a screen, on the standard output it shares with this
// copy. The results shown stay, on the key-words page, whose status bar
// tells of them, not of the source text's hits.
TEST_F(ProgramLastFileTest, FileOpenAnsweredAnotherCopyOpensTheFileChosenThere) {
  SaveKeyWords();
  // Key words of a text named on the command line, whose page shows it.
  fs::remove_all(fFolder / "home");
  WriteSettings("");
  std::ofstream(PathOf("home/keywords_settings.txt")) << "reference_corpus = \"" << PathOf("corpus.lst") << "\"\n";
  std::ofstream text(PathOf("text.txt"));
  for (int i = 0; i < 40; ++i) text << "the of alpha low gamma the of\n";
  for (int i = 0; i < 30; ++i) text << "zorblax river\n";
  text.close();
  ASSERT_EQ(RunProgram("page \"source text\"\nwait-idle\nexpect [0-9]+ found\ncommand 3\nwait-idle\nquit\n",
                       "_QMStartNewToolInstance yes\nopen @OUT@/made.qkw\n_QMDoYouWantToSaveXY no\n",
                       QM_KEYWORDS_PROGRAM, "text.txt"),
            0)
      << ProgramSaid() << Transcript();
  const std::string told = TranscriptFrom("command 3");
  EXPECT_NE(told.find("Another copy of the program opens " + PathOf("made.qkw")), std::string::npos) << Transcript();
  EXPECT_EQ(told.find("could not be started"), std::string::npos) << Transcript();
  // The key-words page's own texts replace the source text's count of hits.
  EXPECT_NE(told.find(" entries\""), std::string::npos) << Transcript();
  EXPECT_NE(told.find("panel 1: \"Row 1\""), std::string::npos) << Transcript();

  const std::string copy_said = PathOf("made.qkw") + ": ";
  test_support::TFileChanges changes;
  changes.Watch(fFolder, IN_CLOSE_WRITE);
  test_support::LookUntil(changes, std::chrono::steady_clock::now() + std::chrono::minutes(5),
                          [&] { return ProgramSaid().find(copy_said) != std::string::npos; });
  EXPECT_NE(ProgramSaid().find(copy_said), std::string::npos) << ProgramSaid();
}

}  // namespace
}  // namespace qm::app::testing
