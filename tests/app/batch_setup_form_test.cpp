// The batch set-up form: the folder it suggests, when OK lets a batch
// start, the stop level the user can reach, and headless key-word batches
// whose results are zipped and deleted only once the zip reads back
// complete, or stopped part way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "app/batch_folder_name.h"
#include "platform/rt/resources.h"
#include "platform/zip/zip_reader.h"
#include "platform/zip/zip_writer.h"
#include "tests/app/batch_test_support.h"
#include "tests/platform/services/recording_responder.h"
#include "tests/platform/window/scripted_file_chooser.h"

namespace qm::app::testing {
namespace {

namespace fs = std::filesystem;
using platform::testing::TScriptedAnswers;

// Works the set-up form through its controls and checks what each press leaves behind: the Ready
// and BatchBusy flags, the choices in datamodel::BatchProcedures, the stop level in
// platform::panic_mode and the files on disk. Show suggests a folder, OK runs the checks and sets
// both flags, and RunBatch then computes, zips and deletes by the choices in the record. While
// BatchBusy is set, OK and Hide ask the batch to stop instead. The record and the stop level are
// global, so the fixture's TearDown resets them, and a test that starts several batches has
// BatchBusy cleared between them.
TEST(SuggestedBatchFolderName, YearMonthNameDayAtHourMinute) {
  platform::TDateTime when = 0;
  ASSERT_TRUE(platform::TryEncodeDateTime({2025, 3, 3, 9, 5, 40, 0}, when));
  EXPECT_EQ(SuggestedBatchFolderName(when), u"2025_Mar_03_at_09_05");
  ASSERT_TRUE(platform::TryEncodeDateTime({1999, 12, 31, 23, 59, 0, 0}, when));
  EXPECT_EQ(SuggestedBatchFolderName(when), u"1999_Dec_31_at_23_59");
}

TEST_F(BatchTest, ShowingSuggestsTheTimedFolderUnderTheDefaultOneAndWaits) {
  datamodel::BatchProcedures.mode = platform::TBatchMode::OnePerFolderAmalgamated;
  ASSERT_TRUE(platform::TryEncodeDateTime({2025, 3, 3, 9, 5, 0, 0}, fNow));
  // The clock is fixed before Show, which takes the time for the folder name from it.
  fForm->Clock = [this] { return fNow; };
  fForm->Show();
  EXPECT_EQ(fForm->ElFolderNameEditBatch.Text(), platform::Utf8ToUtf16(PathOf("results/2025_Mar_03_at_09_05")));
  // Item 2 is the amalgamated grouping set in the record above, so Show carries the record's mode
  // over to the controls.
  EXPECT_EQ(fForm->RadioGroupTool.ItemIndex(), 2);
  EXPECT_EQ(fForm->RadioGroupTool.Caption, platform::ResourceText("_QMKWZipfile"));
  EXPECT_TRUE(fForm->CheckBoxMinimalProcessing.Checked());
  EXPECT_TRUE(fForm->ButtonOK.Enabled);
  EXPECT_FALSE(fForm->Ready);
  EXPECT_FALSE(fForm->BatchBusy);
}

// When OK lets the batch start: the all-results question beyond 512 files,
// a results folder that cannot be made, too little disk space.
TEST_F(BatchTest, OKStartsOnlyWhenEveryCheckPasses) {
  struct TCase {
    const char* name;
    int32_t files;
    platform::TModalResult answer;
    bool folder_under_a_file;
    bool disk_has_room;
    bool ready;
    std::size_t questions;
  };
  // 512 and 513 sit on either side of the limit for the question. In the last two cases the answer
  // is mrOk, so only the folder or the disk check can keep Ready false.
  const TCase cases[] = {
      {"512 files, no question", 512, platform::mrCancel, false, true, true, 0},
      {"513 files, the user agrees", 513, platform::mrOk, false, true, true, 1},
      {"513 files, the user declines", 513, platform::mrCancel, false, true, false, 1},
      {"folder cannot be made", 1, platform::mrOk, true, true, false, 0},
      {"too little disk space", 1, platform::mrOk, false, false, false, 0},
  };
  std::ofstream(PathOf("a_file")) << "x";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Global_run_without_error_messages = false;
    TScriptedAnswers answers(c.answer);
    int64_t asked_bytes = -1;
    fForm->ProceedIfLittleDiskSpace = [&](const std::string&, int64_t bytes) {
      asked_bytes = bytes;
      return c.disk_has_room;
    };
    fForm->FilesToProcess = c.files;
    fForm->TotalTextBytes = 1000;
    fForm->Show();
    const std::string folder = PathOf(c.folder_under_a_file ? "a_file/batch" : "batch");
    fForm->ElFolderNameEditBatch.SetText(platform::Utf8ToUtf16(folder));
    fForm->ButtonOK.Click();
    EXPECT_EQ(fForm->Ready, c.ready);
    EXPECT_EQ(fForm->BatchBusy, c.ready);
    EXPECT_EQ(answers.Requests().size(), c.questions);
    if (c.questions > 0) {
      EXPECT_EQ(answers.Requests().front().resource_id, "_QMUseDirForAllResults");
    }
    EXPECT_EQ(fForm->Label1.Caption, platform::ResourceText(c.ready ? "_QMProcessing" : "_QMCloseOrTryAgain"));
    if (c.ready) {
      // Four times the 1000 bytes of text set above.
      EXPECT_EQ(asked_bytes, 4000);
    }
    // Hiding a form that is still busy would raise panic_mode and carry a stop request into the
    // next case.
    fForm->BatchBusy = false;
    fForm->Hide();
  }
}

// Answers each question by its resource string.
class TAnswersById : public platform::TMessageResponder {
public:
  explicit TAnswersById(std::map<std::string, platform::TModalResult> answers) : fAnswers(std::move(answers)) {}
  platform::TModalResult Answer(const platform::TMessageRequest& request) override {
    // at throws for a question that is not in the map, so an unexpected one cannot pass unnoticed.
    return fAnswers.at(request.resource_id);
  }

private:
  std::map<std::string, platform::TModalResult> fAnswers;
};

// A missing temporary zip folder is accepted, or replaced by one the user
// chooses; with neither the batch does not start, whatever else is agreed.
// A batch told to work in place (no temporary folder) is never asked.
TEST_F(BatchTest, MissingTempZipFolderIsAcceptedOrReplaced) {
  struct TCase {
    const char* name;
    bool use_temp_dir;
    platform::TModalResult use_it;
    bool chooses_folder;
    bool ready;
  };
  // The last case also holds mrCancel for the temporary folder: were the question asked, the batch
  // would be declined and Ready would stay false.
  const TCase cases[] = {{"accepted", true, platform::mrOk, false, true},
                         {"another chosen", true, platform::mrCancel, true, true},
                         {"declined, none chosen", true, platform::mrCancel, false, false},
                         {"worked in place, not asked", false, platform::mrCancel, false, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    fForm->SetUseTempDir(c.use_temp_dir);
    // Set anew for each case, since the second one leaves the chosen folder in its place.
    platform::SetTempZipFolder(PathOf("no_such_folder"));
    platform::Global_run_without_error_messages = false;
    auto previous = platform::SetMessageResponder(std::make_unique<TAnswersById>(
        std::map<std::string, platform::TModalResult>{{"_QMUseTempDir", c.use_it},
                                                      {"_QMUseDirForAllResults", platform::mrOk}}));
    platform::TFileDialogAnswer chosen;
    chosen.accepted = c.chooses_folder;
    chosen.files = {PathOf("temporary")};
    platform::testing::TScriptedFileChooser chooser(chosen);
    // 600 is above 512, so the all-results question can come up as well; it is answered with mrOk,
    // which shows that agreeing to it does not make up for a declined temporary folder.
    fForm->FilesToProcess = 600;
    ChooseAndPressOK(0, true, false);
    platform::SetMessageResponder(std::move(previous));
    EXPECT_EQ(fForm->Ready, c.ready);
    EXPECT_EQ(platform::GetTempZipFolder(), PathOf(c.chooses_folder ? "temporary" : "no_such_folder"));
    fForm->BatchBusy = false;
    fForm->Hide();
  }
  fForm->SetUseTempDir(true);
}

TEST_F(BatchTest, OKTakesTheShownGroupingAndTheZipChoices) {
  ChooseAndPressOK(1, true, false);
  ASSERT_TRUE(fForm->Ready);
  // A reference to the live record, so the last check sees what the second OK wrote.
  const datamodel::TBatchProceduresRec& batch = datamodel::BatchProcedures;
  EXPECT_EQ(batch.mode, platform::TBatchMode::OnePerFolderIndividual);
  EXPECT_TRUE(batch.Zip_Too);
  EXPECT_TRUE(batch.Delete_Results_After_Zipping);
  EXPECT_EQ(batch.BatchRootFolder, platform::Utf8ToUtf16(PathOf("batch") + "/"));
  EXPECT_TRUE(fs::is_directory(PathOf("batch")));
  // Shown but never clicked: the first grouping still holds.
  fForm->BatchBusy = false;
  fForm->Hide();
  // NotInBatch matches none of the groupings, so nothing in the record selects one; OK must still
  // yield OnePerText.
  datamodel::BatchProcedures.mode = platform::TBatchMode::NotInBatch;
  fForm->Show();
  fForm->ButtonOK.Click();
  EXPECT_EQ(batch.mode, platform::TBatchMode::OnePerText);
}

// The user stops at most "as soon as possible"; ending the program is not
// the user's to ask from here.
TEST_F(BatchTest, StopOKWhileBusyAndHidingRaiseTheStopLevelUpToTwo) {
  ChooseAndPressOK(0, true, false);
  ASSERT_TRUE(fForm->BatchBusy);
  // On a busy form OK no longer starts anything: it raises the stop level from 0 to 1 and leaves
  // the button disabled.
  fForm->ButtonOK.Click();
  EXPECT_EQ(platform::panic_mode, 1);
  EXPECT_FALSE(fForm->ButtonOK.Enabled);
  EXPECT_FALSE(fForm->Ready);
  EXPECT_EQ(fForm->Label1.Caption, platform::ResourceText("_QMWaitingForZip"));
  // Three clicks from level 1 would give 4 without a cap; the level halts at 2, and Hide does not
  // push it past that either.
  for (int i = 0; i < 3; ++i) fForm->GvGlowButtonStop.Click();
  EXPECT_EQ(platform::panic_mode, 2);
  fForm->Hide();
  EXPECT_EQ(platform::panic_mode, 2);
}

TEST_F(BatchTest, HidingARunningBatchAsksItToStop) {
  ChooseAndPressOK(0, true, false);
  fForm->Hide();
  EXPECT_EQ(platform::panic_mode, 1);
  EXPECT_FALSE(fForm->BatchBusy);
}

// ---- Headless batches -------------------------------------------------------------

TEST_F(BatchTest, BatchZipsItsResultsAndDeletesThemUnlessBothAreKept) {
  for (const bool keep_both : {false, true}) {
    SCOPED_TRACE(keep_both ? "keep both" : "zip only");
    fs::remove_all(PathOf("batch"));
    ChooseAndPressOK(0, true, keep_both);
    ASSERT_TRUE(fForm->Ready);
    // While the archive is being written, every result is still on disk.
    bool results_there_while_zipping = true;
    // The hook already in place is kept and still called from the wrapper, so the zipping goes on
    // as it would without the test.
    const auto zipping = datamodel::BatchProcedures.OnAddingToZip;
    datamodel::BatchProcedures.OnAddingToZip = [&](const std::string& member, uint64_t size) {
      results_there_while_zipping = results_there_while_zipping && fs::exists(PathOf("batch/" + member));
      zipping(member, size);
    };
    ASSERT_TRUE(RunBatch(fTexts)) << platform::Utf16ToUtf8(platform::Global_FailureMessage);
    // The wrapper holds references to locals of this round, so it must go before they do.
    datamodel::BatchProcedures.OnAddingToZip = zipping;
    EXPECT_TRUE(results_there_while_zipping);

    const std::string archive = PathOf("batch/batch.zip");
    EXPECT_EQ(fHolder->last_batch_zip_Fullname, archive);
    const std::string listing = Listing(archive);
    for (const char* text : {"speech", "address", "letter"}) {
      EXPECT_NE(listing.find(ResultName(text)), std::string::npos) << listing;
      EXPECT_EQ(fs::exists(PathOf("batch/" + ResultName(text))), keep_both) << text;
    }
    EXPECT_NE(listing.find("3 files"), std::string::npos) << listing;
  }
}

// An archive that is never put in place (discarded, as a failed zip is)
// deletes nothing; the same results go once an archive holds them whole.
TEST_F(BatchTest, ResultsStayUntilTheirArchiveReadsBackWhole) {
  ChooseAndPressOK(0, true, false);
  const std::string root = PathOf("batch");
  // One result lies in a sub-folder and one in the root, so the test sees both that an emptied
  // folder is removed and that the root is kept.
  fs::create_directories(root + "/0");
  std::ofstream(root + "/0/one.kws") << "first result";
  std::ofstream(root + "/two.kws") << "second result";
  auto zip_them = [&](bool complete) {
    fForm->BatchFileNameAndMaxN(u"kws.zip", platform::ResourceText("_QMZipping"), 2);
    platform::TZipWriter zip;
    zip.OnStoreFile = datamodel::BatchProcedures.OnAddingToZip;
    ASSERT_TRUE(zip.OpenArchive(root + "/kws.zip"));
    // Member names are relative to the root, so each leads back to its file on disk.
    for (const char* member : {"0/one.kws", "two.kws"}) {
      platform::TMemoryStream data;
      ASSERT_TRUE(data.LoadFromFile(root + "/" + member));
      ASSERT_TRUE(zip.AddFromMemory(member, data.Bytes(), 0));
    }
    if (complete) {
      ASSERT_TRUE(zip.CloseArchive());
    } else {
      zip.DiscardArchive();
    }
    // Called after a discarded archive too: DeleteZippedResults itself must find out whether the
    // zip is whole.
    fForm->DeleteZippedResults();
  };
  // The discarded run goes first, as the complete one removes the files both of them need.
  zip_them(false);
  EXPECT_TRUE(fs::exists(root + "/0/one.kws"));
  EXPECT_TRUE(fs::exists(root + "/two.kws"));
  zip_them(true);
  EXPECT_FALSE(fs::exists(root + "/0/one.kws"));
  EXPECT_FALSE(fs::exists(root + "/0")) << "an emptied sub-folder goes with its results";
  EXPECT_FALSE(fs::exists(root + "/two.kws"));
  EXPECT_TRUE(fs::is_directory(root)) << "the results folder stays";
}

TEST_F(BatchTest, StopDuringTheBatchEndsItAfterTheTextInHandAndZipsWhatWasSaved) {
  ChooseAndPressOK(0, true, false);
  platform::SetYieldHook([this] {
    // The panic_mode test limits this to one click: the hook runs again at later yields, and a
    // second click would raise the level to 2.
    if (fForm->PCProgressBar1.RangePos(2) >= 1 && platform::panic_mode == 0) fForm->GvGlowButtonStop.Click();
  });
  RunBatch(fTexts);
  platform::SetYieldHook({});
  platform::TZipReader zip;
  ASSERT_TRUE(zip.Open(PathOf("batch/batch.zip")));
  ASSERT_EQ(zip.EntryCount(), 1);
  EXPECT_EQ(zip.Members().front().name, ResultName("speech"));
  // speech is gone because it was zipped; the other two are in neither place, so the stop leaves
  // no result lying unzipped.
  for (const char* text : {"speech", "address", "letter"})
    EXPECT_FALSE(fs::exists(PathOf("batch/" + ResultName(text)))) << text;
}

}  // namespace
}  // namespace qm::app::testing
