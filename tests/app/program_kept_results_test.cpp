// What the real `keywords` program keeps, driven by script without a
// screen: a merged list shown and exported whole, a match's note saved
// with the notes, a batch zip named on the command line ending well, the
// choices made from the menus and a settings file written "name = value".
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_window_jobs.h"
#include "keywords/keywords_holder.h"
#include "platform/rt/utf.h"
#include "tests/app/program_script_support.h"

namespace qm::app::testing {
namespace {

namespace fs = std::filesystem;

class ProgramKeptResultsTest : public ProgramScriptTest {
protected:
  // The program with the file named and no script: what a person at a
  // terminal gets.
  int RunWithoutScript(const std::string& file) {
    const std::string command = "cd '" + fFolder.string() + "' && TMPDIR='" + PathOf("tmp") +
                                "' QM_PLATFORM=headless QM_HOME='" + PathOf("home") + "' XDG_DATA_HOME='" +
                                PathOf("data") + "' timeout 600 '" + QM_KEYWORDS_PROGRAM + "' '" + file + "' > '" +
                                PathOf("program.txt") + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// File > Merge with another saved list: the grid shows the merged list at
// once, and a text export then holds its words.
TEST_F(ProgramKeptResultsTest, AMergedListIsShownAndExportedWhole) {
  SaveKeyWords();
  fs::copy_file(PathOf("made.qkw"), PathOf("other.qkw"));
  ASSERT_EQ(RunProgram(R"(command 78
wait-idle
command 2
set TSaveAsTxtDlgFeb2012.FileNameEdit @OUT@/merged.txt
click TSaveAsTxtDlgFeb2012.OKButton
wait-idle
quit
)",
                       "open @OUT@/other.qkw\n_QMViewFileNow no\n_QMDoYouWantToSaveXY no\n", QM_KEYWORDS_PROGRAM,
                       "'" + PathOf("made.qkw") + "'"),
            0)
      << ProgramSaid();
  const std::string merged = Utf16FileAsUtf8(PathOf("merged.txt"));
  EXPECT_NE(merged.find("GAMMA"), std::string::npos) << merged;
  EXPECT_NE(Transcript().find("Saved OK"), std::string::npos) << Transcript();
}

// File > Merge on key words just made, never saved: the results are named
// after both lists, the first by the name made for it (" and made.qkw"
// before), in the name the save dialog proposes; and the merged list stands
// in the one order its heading marks, by key word, not as two sorted blocks.
TEST_F(ProgramKeptResultsTest, MergedKeyWordsAreNamedAfterBothAndSortedAsTheHeadingSays) {
  SaveKeyWords();
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + R"(grid KWs select 1 1
command 10
wait-idle
command 78
wait-idle
command 2
set TSaveAsTxtDlgFeb2012.FileNameEdit @OUT@/merged.txt
click TSaveAsTxtDlgFeb2012.OKButton
wait-idle
command 1
wait-idle
quit
)",
                       "open @OUT@/made.qkw\n_QMViewFileNow no\nsave cancel\n_QMDoYouWantToSaveXY no\n"),
            0)
      << ProgramSaid();
  const std::string said = ProgramSaid();
  EXPECT_NE(said.find("(proposed \"speech and made.qkw\""), std::string::npos) << said;
  std::vector<std::string> words;
  std::istringstream rows(Utf16FileAsUtf8(PathOf("merged.txt")));
  for (std::string row; std::getline(rows, row);) {
    const std::size_t word = row.find('\t') + 1, end = row.find('\t', word);
    if (!row.empty() && std::isdigit(static_cast<unsigned char>(row[0])) && end != std::string::npos)
      words.push_back(row.substr(word, end - word));
  }
  ASSERT_EQ(words.size(), 6u) << "both lists' key words: " << said;
  EXPECT_TRUE(std::is_sorted(words.begin(), words.end()) || std::is_sorted(words.rbegin(), words.rend()))
      << ::testing::PrintToString(words);
}

// A match by the settings' template marks what matches; the note of it is
// on the notes page, and the list saved keeps it.
TEST_F(ProgramKeptResultsTest, AMatchsNoteIsSavedWithTheList) {
  SaveKeyWords();
  WriteSettings("MatchBasis.tool2=1\nMatchActionWanted.tool2=0\nMatchFiftyWidechar.tool2=AL*\n");
  ASSERT_EQ(RunProgram("command 7\nwait-idle\ncommand 1\nwait-idle\nquit\n", "_QMDoYouWantToSaveXY no\n",
                       QM_KEYWORDS_PROGRAM, "'" + PathOf("made.qkw") + "'"),
            0)
      << ProgramSaid();
  keywords::T_WholeKeywordsHolder saved(nullptr, nullptr, nullptr, platform::list_type::KeyWords, false, false, nullptr);
  ASSERT_TRUE(saved.ReadWholeFromFile(PathOf("made.qkw"), platform::tool_type::KeyWordsTool));
  const std::string notes = platform::Utf16ToUtf8(saved.MainNotes().Text());
  EXPECT_NE(notes.find(" found"), std::string::npos) << notes;
  EXPECT_NE(notes.find("match"), std::string::npos) << notes;
}

// The lines of the transcript that hold what.
std::vector<std::string> LinesWith(const std::string& transcript, const std::string& what) {
  std::vector<std::string> found;
  std::istringstream lines(transcript);
  for (std::string line; std::getline(lines, line);)
    if (line.find(what) != std::string::npos) found.push_back(line);
  return found;
}

// Save As > Plain Text on the notes page: the notes go to the file named
// in a dialog that says what it saves, "saved OK" names the file, and
// saving again writes that file without asking. A cancelled dialog saves
// nothing: neither the notes nor, in their place, the key words.
TEST_F(ProgramKeptResultsTest, TheNotesPageIsSavedToTheFileItKeeps) {
  const std::string title = platform::Utf16ToUtf8(kSaveNotesTitle);
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + R"(page notes
set REzuzOdeZadaz.MemoNotes first notes
command 2
wait-idle
set REzuzOdeZadaz.MemoNotes second notes
command 2
wait-idle
quit
)",
                       "\"" + title + "\" @OUT@/kept.txt\n_QMDoYouWantToSaveXY no\n"),
            0)
      << ProgramSaid();
  std::string transcript = ReadFile(fFolder / "transcript.txt");
  EXPECT_EQ(LinesWith(transcript, "save dialog").size(), 1u) << transcript;
  EXPECT_EQ(LinesWith(transcript, "save dialog \"" + title + "\"").size(), 1u) << transcript;
  EXPECT_EQ(LinesWith(transcript, "\"" + PathOf("kept.txt") + " saved OK\"").size(), 2u) << transcript;
  EXPECT_EQ(Utf16FileAsUtf8(fFolder / "kept.txt"), "second notes");

  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + "page notes\ncommand 2\nwait-idle\nquit\n",
                       "\"" + title + "\" cancel\n_QMDoYouWantToSaveXY no\n"),
            0)
      << ProgramSaid();
  transcript = ReadFile(fFolder / "transcript.txt");
  const std::vector<std::string> asked = LinesWith(transcript, "save dialog");
  ASSERT_EQ(asked.size(), 1u) << transcript;
  EXPECT_NE(asked[0].find("-> cancel"), std::string::npos) << asked[0];
  EXPECT_TRUE(LinesWith(transcript, "TSaveAsTxtDlgFeb2012").empty()) << transcript;
}

// A batch zip named on the command line: its lists are offered, the one
// the script chooses is shown, and the run ends well. Without a screen
// and a script nobody can choose: the run says so and ends with 1.
TEST_F(ProgramKeptResultsTest, ABatchZipNamedOnTheCommandLineEndsWellOrSaysWhyNot) {
  const fs::path zip = MadeBatchZip();
  ASSERT_FALSE(zip.empty());

  EXPECT_EQ(RunProgram("choose 1\nwait-idle\nexpect [0-9]+ entries\nquit\n", "_QMDoYouWantToSaveXY no\n",
                       QM_KEYWORDS_PROGRAM, "'" + zip.string() + "'"),
            0)
      << ProgramSaid();
  EXPECT_NE(ProgramSaid().find(zip.string() + ": a batch of key-word lists"), std::string::npos) << ProgramSaid();

  EXPECT_EQ(RunWithoutScript(zip.string()), 1) << ProgramSaid();
  EXPECT_NE(ProgramSaid().find("without a screen or a script none of the batch's lists can be chosen"),
            std::string::npos)
      << ProgramSaid();
}

// The typing mode, the status bar and the main tool bar set from the
// menus are kept: the settings file holds them, and the next run, asked
// to change nothing, finds them as they were left.
TEST_F(ProgramKeptResultsTest, ChoicesMadeFromTheMenusAreThereOnTheNextStart) {
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + "command 177\ncommand 80\ncommand 81\nquit\n",
                       "_QMDoYouWantToSaveXY no\n"),
            0)
      << ProgramSaid();
  const std::string settings = ReadFile(fFolder / "home/settings.txt");
  for (const char* line : {"MenuItemChecked.tag177=true", "MenuItemChecked.tag176=false",
                           "MenuItemChecked.tag80=false", "MenuItemChecked.tag81=false"})
    EXPECT_NE(settings.find(std::string("\n") + line + "\n"), std::string::npos) << line << " in\n" << settings;
  // Each toggles back: the next run found them kept.
  ASSERT_EQ(RunProgram("command 80\ncommand 81\nquit\n", ""), 0) << ProgramSaid();
  const std::string again = ReadFile(fFolder / "home/settings.txt");
  for (const char* line : {"MenuItemChecked.tag80=true", "MenuItemChecked.tag81=true", "MenuItemChecked.tag177=true"})
    EXPECT_NE(again.find(std::string("\n") + line + "\n"), std::string::npos) << line << " in\n" << again;
}

// settings.txt written "name = value", as the other settings files are:
// every line is taken, none named as a problem.
TEST_F(ProgramKeptResultsTest, ASettingsFileWithBlanksAroundTheEqualsSignIsTaken) {
  WriteSettings("MatchBasis.tool2 = 1\n  MatchActionWanted.tool2\t= 1\nMatchFiftyWidechar.tool2 = AL* \n");
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + R"(command 7
wait-idle
command 2
set TSaveAsTxtDlgFeb2012.FileNameEdit @OUT@/kept.txt
click TSaveAsTxtDlgFeb2012.OKButton
wait-idle
quit
)",
                       "_QMOKToZapNmanyEntriesQuery yes\n_QMViewFileNow no\n_QMDoYouWantToSaveXY no\n"),
            0)
      << ProgramSaid();
  EXPECT_EQ(ProgramSaid().find("is not a setting name"), std::string::npos) << ProgramSaid();
  const std::string kept = Utf16FileAsUtf8(PathOf("kept.txt"));
  EXPECT_NE(kept.find("GAMMA"), std::string::npos) << kept;
  EXPECT_EQ(kept.find("ALPHA"), std::string::npos) << "the template's match was not deleted: " << kept;
}

}  // namespace
}  // namespace qm::app::testing
