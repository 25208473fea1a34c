// The titles of file dialogs, as the real `keywords` program driven by a
// script asks them: a dialog with an empty title leaves the person to
// guess what the file is for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/keyword_jobs.h"
#include "app/list_window_files.h"
#include "app/main_window_jobs.h"
#include "platform/rt/utf.h"
#include "tests/app/program_script_support.h"
#include "views/summary_stats_form.h"

namespace qm::app::testing {
namespace {

namespace fs = std::filesystem;

class ProgramFileDialogTitlesTest : public ProgramScriptTest {};

TEST_F(ProgramFileDialogTitlesTest, SearchStatisticsLoadSaysWhatItLoads) {
  ASSERT_EQ(RunProgram(std::string(kMakeKeyWords) + "command 37\nwait-idle\nclick TFormSummaryStats.ButtonLoad\n"
                                                    "wait-idle\nquit\n",
                       "open cancel\n_QMDoYouWantToSaveXY no\n"),
            0)
      << ProgramSaid();
  EXPECT_NE(Transcript().find("open dialog \"" + platform::Utf16ToUtf8(views::kLoadSearchesTitle) + "\""),
            std::string::npos)
      << Transcript();
}

// A list chosen from a batch zip is saved on its own through the same
// dialog as any results.
TEST_F(ProgramFileDialogTitlesTest, SavingAListChosenFromABatchZipSaysWhatItSaves) {
  const fs::path zip = MadeBatchZip();
  ASSERT_FALSE(zip.empty());

  ASSERT_EQ(RunProgram("choose 1\nwait-idle\ncommand 1\nwait-idle\nquit\n",
                       "save @OUT@/chosen\n_QMDoYouWantToSaveXY no\n", QM_KEYWORDS_PROGRAM, "'" + zip.string() + "'"),
            0)
      << ProgramSaid();
  EXPECT_NE(Transcript().find("save dialog \"" + platform::Utf16ToUtf8(kSaveResultsTitle) + "\""), std::string::npos)
      << Transcript();
}

// The spreadsheet a batch's results are copied to: the dialog says so and
// proposes a workbook named as the batch's zip, in the batch's folder;
// unanswered, a script's goes under that name to QM_OUT.
TEST_F(ProgramFileDialogTitlesTest, TheBatchWorkbookDialogSaysWhatItSavesAndProposesAName) {
  ASSERT_EQ(RunProgram(MakeBatchOf("@OUT@/speech.lst;@OUT@/address.lst", "@OUT@/corpus.lst", "batch", true) +
                           "click TFormBatchProcessSetup.ButtonOK\nwait-idle\nquit\n",
                       "_QMCopyResultsToExcelToo yes\n_QMDoYouWantToOpenBatchFileToSeeIndividualLists no\n"),
            0)
      << ProgramSaid();
  EXPECT_NE(Transcript().find("save dialog \"" + platform::Utf16ToUtf8(kBatchWorkbookTitle) + "\" (proposed \"" +
                              PathOf("batch/batch.xls") + "\""),
            std::string::npos)
      << Transcript();
  EXPECT_TRUE(fs::exists(PathOf("batch.xls"))) << Transcript();
  EXPECT_TRUE(fs::exists(PathOf("batch/batch.zip"))) << Transcript();
}

// The key-word database's export as text and the first Save As of key
// words never saved: each dialog says what it saves and proposes a name,
// as the other exports do.
TEST_F(ProgramFileDialogTitlesTest, TheDatabaseExportAndTheFirstSaveAsSayWhatTheySaveAndProposeAName) {
  const fs::path zip = MadeBatchZip();
  ASSERT_FALSE(zip.empty());
  struct TCase {
    const char* name;
    std::string script;
    const char16_t* title;
    std::string proposed;
  };
  const TCase cases[] = {
      {"the database's export",
       "command 8\npage KW Database\nset TFormStartWizardK.ElFileNameEditKWDbase " + zip.string() +
           "\nclick TFormStartWizardK.ButtonKWDatabase\nwait-idle\ncommand 175\nwait-idle\n",
       kExportDatabaseTitle, ".txt"},
      {"the first Save As of key words", std::string(kMakeKeyWords) + "command 79\nwait-idle\n", kSaveResultsTitle,
       ".qkw"},
      {"the first Save As of a database",
       "command 8\npage KW Database\nset TFormStartWizardK.ElFileNameEditKWDbase " + zip.string() +
           "\nclick TFormStartWizardK.ButtonKWDatabase\nwait-idle\ncommand 79\nwait-idle\n",
       kSaveResultsTitle, ".kdb"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(RunProgram(c.script + "quit\n", "save cancel\n_QMDoYouWantToSaveXY no\n"), 0) << ProgramSaid();
    const std::string transcript = Transcript();
    const std::string asked = "save dialog \"" + platform::Utf16ToUtf8(c.title) + "\" (proposed \"";
    const std::size_t at = transcript.find(asked);
    ASSERT_NE(at, std::string::npos) << transcript;
    const std::string proposed = transcript.substr(at + asked.size(), transcript.find('"', at + asked.size()) -
                                                                          at - asked.size());
    EXPECT_TRUE(proposed.size() > c.proposed.size() && proposed.ends_with(c.proposed)) << transcript;
  }
}

}  // namespace
}  // namespace qm::app::testing
