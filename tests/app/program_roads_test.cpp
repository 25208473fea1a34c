// Roads a person takes through the real `keywords` program, driven by
// script without a screen: a match by the settings' template, a file
// dropped on the window, and a batch set up and run to its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/app/program_script_support.h"

namespace qm::app::testing {
namespace {

namespace fs = std::filesystem;

// Every count of entries the main window's status bar told, in order.
std::vector<int> EntryCountsTold(const std::string& transcript) {
  static const std::regex told("status REzuzOdeZadaz panel 0: \"([0-9]+) entr(?:y|ies)\"");
  std::vector<int> counts;
  for (std::sregex_iterator it(transcript.begin(), transcript.end(), told), end; it != end; ++it)
    counts.push_back(std::stoi((*it)[1].str()));
  return counts;
}

class ProgramRoadsTest : public ProgramScriptTest {};

// Command 7 (match) on the key words, matching by the settings' template
// and deleting what matches, or what does not: the deleted entries go once
// the zap is agreed (the matches counted in the question, the non-matches
// spoken of as the rest), and the status bar counts what is left. Without
// a template the user is told what is missing and nothing changes.
TEST_F(ProgramRoadsTest, AMatchByTemplateDeletesWhatItMatchesOrSaysTheTemplateIsMissing) {
  struct TCase {
    const char* template_text;
    int action;
    const char* answer;  // the zap question's key, answered yes
    const char* question;
    bool keeps_alpha;
    bool keeps_gamma;
  };
  const TCase cases[] = {
      {"AL*", 1, "_QMOKToZapNmanyEntriesQuery", "OK to zap 1 entries?", false, true},
      {"AL*", 2, "_QMOKToZapRemainingEntriesQuery", "OK to zap the remaining entries?", true, false},
      {"", 1, nullptr, nullptr, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string("template \"") + c.template_text + "\", action " + std::to_string(c.action));
    WriteSettings("MatchBasis.tool2=1\nMatchActionWanted.tool2=" + std::to_string(c.action) +
                  "\nMatchFiftyWidechar.tool2=" + c.template_text + "\n");
    fs::remove(PathOf("kept.txt"));
    ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + R"(command 7
wait-idle
command 2
set TSaveAsTxtDlgFeb2012.FileNameEdit @OUT@/kept.txt
click TSaveAsTxtDlgFeb2012.OKButton
wait-idle
quit
)",
                         (c.answer != nullptr ? std::string(c.answer) + " yes\n" : std::string()) +
                             "_QMViewFileNow no\n"),
              0)
        << ProgramSaid();
    const std::string kept = ReadFile(fFolder / "kept.txt");
    // The export is UTF-16: the words' letters are a byte apart.
    const auto holds = [&kept](const char* word) {
      std::string wide;
      for (const char* p = word; *p != '\0'; ++p) wide += std::string(1, *p) + '\0';
      return kept.find(wide) != std::string::npos;
    };
    EXPECT_EQ(holds("GAMMA"), c.keeps_gamma) << ProgramSaid();
    EXPECT_EQ(holds("ALPHA"), c.keeps_alpha) << ProgramSaid();
    const bool changes = c.question != nullptr;
    EXPECT_EQ(ProgramSaid().find(changes ? c.question : "OK to zap") != std::string::npos, changes) << ProgramSaid();
    EXPECT_EQ(ProgramSaid().find("No match list could be loaded"), std::string::npos) << ProgramSaid();
    EXPECT_EQ(ProgramSaid().find("No match template is given") != std::string::npos, !changes) << ProgramSaid();
    const std::vector<int> counts = EntryCountsTold(Transcript());
    ASSERT_FALSE(counts.empty()) << Transcript();
    EXPECT_EQ(counts.back() < counts.front(), changes) << Transcript();
  }
}

// A text dropped on the window is no data file of the tool: it is refused
// with a message at once, without the question whether to save the
// changed results shown (which it would not replace). A saved list
// dropped replaces them, once the question is answered.
TEST_F(ProgramRoadsTest, ADroppedTextIsRefusedAtOnceAndADroppedListOpensAfterTheSaveQuestion) {
  std::ofstream(PathOf("notes.txt")) << "a plain text\n";
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + R"(command 1
wait-idle
expect Saved OK
key Del
drop @OUT@/notes.txt
wait-idle
expect notes.txt is not a Quillmark data file
drop @OUT@/dropped.qkw
wait-idle
quit
)",
                       "save @OUT@/dropped.qkw\n_QMDoYouWantToSaveXY no\n"),
            0)
      << ProgramSaid();
  const std::string transcript = Transcript();
  const std::size_t refused = transcript.find("notes.txt is not a Quillmark data file");
  ASSERT_NE(refused, std::string::npos) << transcript;
  EXPECT_EQ(transcript.rfind("_QMDoYouWantToSave", refused), std::string::npos)
      << "the drop of a text asked to save first: " << transcript;
  const std::size_t dropped = transcript.find("drop " + PathOf("dropped.qkw"));
  ASSERT_NE(dropped, std::string::npos) << transcript;
  const std::string after = transcript.substr(dropped);
  EXPECT_NE(after.find("dialog _QMDoYouWantToSaveXY"), std::string::npos) << "the deletion was not offered for saving";
  // The list opened: its entries are counted again.
  EXPECT_FALSE(EntryCountsTold(after).empty()) << transcript;
}

// A batch made with its zip, then the zip opened in the same run by each
// road a person takes to a saved file (the command line's is
// ProgramKeptResultsTest's): its lists are offered, and the one chosen is
// shown. The batch made the zip the last file.
TEST_F(ProgramRoadsTest, EveryRoadToABatchZipOffersItsLists) {
  struct TRoad {
    const char* name;
    std::string script;
    std::string answers;
  };
  const std::string zip = "@OUT@/batch/batch.zip";
  const TRoad roads[] = {
      {"File > Open", "command 3\n", "open " + zip + "\n"},
      {"the last file", "command 161\n", ""},
      {"a drop", "drop " + zip + "\n", ""},
  };
  for (const TRoad& road : roads) {
    SCOPED_TRACE(road.name);
    EXPECT_EQ(RunProgram(MakeBatchOf("@OUT@/speech.lst;@OUT@/address.lst", "@OUT@/corpus.lst", "batch", true) +
                             "click TFormBatchProcessSetup.ButtonOK\nwait-idle\n" + road.script +
                             "wait-idle\nchoose 1\nwait-idle\nexpect [0-9]+ entries\nquit\n",
                         std::string(kBatchAnswers) + road.answers +
                             "_QMDoYouWantToOpenBatchFileToSeeIndividualLists yes\n_QMDoYouWantToSaveXY no\n"),
              0)
        << ProgramSaid() << Transcript();
    // The batch's own offer of its zip was declined; the road's comes after.
    const std::string transcript = Transcript();
    const std::string offered = "dialog _QMDoYouWantToOpenBatchFileToSeeIndividualLists";
    const std::size_t batch_made = transcript.find(offered);
    EXPECT_NE(batch_made, std::string::npos) << transcript;
    const std::size_t road_taken =
        batch_made == std::string::npos ? std::string::npos : transcript.find(offered, batch_made + 1);
    EXPECT_NE(road_taken, std::string::npos) << transcript;
    if (road_taken != std::string::npos) {
      EXPECT_FALSE(EntryCountsTold(transcript.substr(road_taken)).empty()) << transcript;
    }
  }
}

// The last-file item with the last file the settings keep: one that is
// there but no list is refused saying why, and only a missing one is told
// as no last file.
TEST_F(ProgramRoadsTest, TheLastFileItemSaysWhyItOpensNothing) {
  std::ofstream(PathOf("notes.txt")) << "a plain text\n";
  struct TCase {
    std::string last;
    std::string said;
    bool no_last_file;
  };
  const TCase cases[] = {
      {PathOf("notes.txt"), "notes.txt is not a Quillmark data file", false},
      {PathOf("gone.qkw"), "There is no last file to open.", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.last);
    WriteSettings("LastFileName.tool2=" + c.last + "\n");
    EXPECT_EQ(RunProgram("command 161\nwait-idle\nquit\n", ""), 0) << ProgramSaid();
    const std::string transcript = Transcript();
    EXPECT_NE(transcript.find(c.said), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("There is no last file to open.") != std::string::npos, c.no_last_file) << transcript;
  }
}

// File > New, three word lists, "Make a batch now": the batch form is
// answered by the script (its folder, a zip), the batch runs, and the
// script goes on to its end, which ends the run.
TEST_F(ProgramRoadsTest, AScriptedBatchRunsToItsEndAndTheScriptGoesOn) {
  ASSERT_EQ(RunProgram(R"(command 8
set TFormStartWizardK.ElFileNameEditTexts @OUT@/speech.lst;@OUT@/address.lst;@OUT@/letter.lst
set TFormStartWizardK.ElFileNameEditRefCorpus @OUT@/corpus.lst
click TFormStartWizardK.MakeBatchButton
wait-idle
set TFormBatchProcessSetup.ElFolderNameEditBatch @OUT@/batch
check TFormBatchProcessSetup.CheckBoxZipToo 1
click TFormBatchProcessSetup.ButtonOK
wait-idle
expect _QMDoYouWantToOpenBatchFileToSeeIndividualLists
quit
)",
                       "_QMCopyResultsToExcelToo no\n_QMDoYouWantToOpenBatchFileToSeeIndividualLists no\n"),
            0)
      << ProgramSaid();
  std::vector<fs::path> zips;
  for (const auto& entry : fs::recursive_directory_iterator(fFolder / "batch"))
    if (entry.path().extension() == ".zip") zips.push_back(entry.path());
  ASSERT_EQ(zips.size(), 1u) << ProgramSaid();
  EXPECT_NE(Listing(zips[0].string()).find("3 files"), std::string::npos) << Listing(zips[0].string());
  EXPECT_NE(Transcript().find("quit: the main form closes"), std::string::npos) << Transcript();
}

// A batch made from a pattern of four word lists: the next File > New, in
// a later run, offers the pattern again (not the word list chosen before
// it), so "Make a batch now" makes the same four lists.
TEST_F(ProgramRoadsTest, TheNextGettingStartedOffersThePatternOfTheLastBatch) {
  fs::create_directories(fFolder / "texts");
  for (const char* name : {"speech", "address", "letter"})
    fs::copy_file(PathOf(std::string(name) + ".lst"), PathOf(std::string("texts/") + name + ".lst"));
  fs::copy_file(PathOf("speech.lst"), PathOf("texts/notes.lst"));
  const std::string answers = std::string(kBatchAnswers) + "_QMDoYouWantToSaveXY no\n";
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + "command 26\n" +
                           MakeBatchOf("@OUT@/texts/*.lst", "@OUT@/corpus.lst", "first", true) +
                           "click TFormBatchProcessSetup.ButtonOK\nwait-idle\nquit\n",
                       answers),
            0)
      << ProgramSaid();
  ASSERT_EQ(RunProgram(R"(command 8
click TFormStartWizardK.MakeBatchButton
wait-idle
set TFormBatchProcessSetup.ElFolderNameEditBatch @OUT@/again
check TFormBatchProcessSetup.CheckBoxZipToo 1
click TFormBatchProcessSetup.ButtonOK
wait-idle
quit
)",
                       answers),
            0)
      << ProgramSaid();
  for (const char* batch : {"first", "again"}) {
    std::vector<fs::path> zips;
    for (const auto& entry : fs::recursive_directory_iterator(fFolder / batch))
      if (entry.path().extension() == ".zip") zips.push_back(entry.path());
    ASSERT_EQ(zips.size(), 1u) << batch << ": " << ProgramSaid();
    EXPECT_NE(Listing(zips[0].string()).find("4 files"), std::string::npos) << Listing(zips[0].string());
  }
}

}  // namespace
}  // namespace qm::app::testing
