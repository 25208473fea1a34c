// Key-word jobs from a work request: the request's decoding and the save
// question before it, a batch set up on its form and run headless to its
// zip, a batch the user never starts, a single run with its suggested
// name, and one database per zip saved under names of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/batch_choose_form.h"
#include "app/keyword_jobs.h"
#include "platform/rt/resources.h"
#include "platform/services/message_numbers.h"
#include "tests/app/batch_test_support.h"
#include "tests/platform/services/recording_responder.h"
#include "tests/platform/window/scripted_file_chooser.h"

namespace qm::app::testing {
namespace {

namespace fs = std::filesystem;

// What the window was asked to do, in order, and the results it was given.
struct TWindowLog final : TKeyWordJobWindow {
  std::vector<std::string> steps;
  platform::TModalResult save_answer = platform::mrYes;
  std::vector<std::pair<std::string, int32_t>> zips_opened;
  std::u16string caption;
  std::unique_ptr<keywords::T_WholeKeywordsHolder> results;

  platform::TModalResult CheckSaveModified() override {
    steps.push_back("save?");
    return save_answer;
  }
  void TakeTagTranslations() override { steps.push_back("translations"); }
  std::unique_ptr<keywords::T_WholeKeywordsHolder> NewHolder(platform::list_type type) override {
    return std::make_unique<keywords::T_WholeKeywordsHolder>(nullptr, nullptr, nullptr, type, false, false, nullptr);
  }
  void ClearData(bool) override { results.reset(); }
  void BringControllerToFront() override {}
  void ReturnFocusToTool() override {}
  void ShowProgressAtCentre() override { steps.push_back("progress shown"); }
  bool OpenBatchZip(const std::string& zip, int32_t n) override {
    zips_opened.emplace_back(zip, n);
    return true;
  }
  void ShowResults(std::unique_ptr<keywords::T_WholeKeywordsHolder> r, platform::list_type) override {
    results = std::move(r);
  }
  void ShowStatusText(const std::u16string& text) override { steps.push_back(platform::Utf16ToUtf8(text)); }
  void SetCaption(const std::u16string& text) override { caption = text; }
  void AfterOpening(bool) override {}
};

class TRecordingJobs : public TKeyWordJobs {
public:
  using TKeyWordJobs::TKeyWordJobs;
  void MakeKeyWordList(int32_t kind) override { jobs.push_back("list " + std::to_string(kind)); }
  void MakeKeyWordDatabase(int32_t kind) override { jobs.push_back("database " + std::to_string(kind)); }
  std::vector<std::string> jobs;
};

platform::TMessage WorkRequest(uintptr_t w, intptr_t l) {
  platform::TMessage m;
  m.Msg = platform::QM_WORK_REQUEST;
  m.WParam = w;
  m.LParam = l;
  return m;
}

class KeyWordJobsTest : public BatchTest {
protected:
  // The user presses OK as soon as the batch form waits for it.
  void PressOKWhenAsked() {
    platform::SetYieldHook([this] {
      if (fForm->Visible && !fForm->BatchBusy) {
        fForm->CheckBoxZipToo.SetChecked(true);
        fForm->ElFolderNameEditBatch.SetText(platform::Utf8ToUtf16(PathOf("batch")));
        fForm->ButtonOK.Click();
      }
    });
  }

  // A batch over the three texts, set up and started as the user would.
  void MakeBatch(TKeyWordJobs& jobs) {
    jobs.TheFilesChosen = fTexts;
    jobs.ReferenceCorpus = fReference;
    PressOKWhenAsked();
    jobs.MakeKeyWordList(1);
    platform::SetYieldHook({});
  }

  TWindowLog fLog;
};

TEST_F(KeyWordJobsTest, WorkRequestsAskToSaveThenStartTheJobTheyName) {
  struct TCase {
    uintptr_t w;
    intptr_t l;
    const char* job;
  };
  const TCase cases[] = {{0, 1, "list 0"},     {1, 1, "list 1"}, {2, 1, "list 2"}, {3, 1, nullptr},
                         {1, 2, "database 1"}, {2, 2, "database 2"}, {0, 2, nullptr}, {3, 2, nullptr},
                         {1, 0, nullptr},      {1, 3, nullptr}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "W " << c.w << " L " << c.l);
    fLog.steps.clear();
    TRecordingJobs jobs(fLog, *fForm);
    platform::TMessage m = WorkRequest(c.w, c.l);
    jobs.WMWorkRequest(m);
    EXPECT_EQ(fLog.steps, (std::vector<std::string>{"save?", "translations"}));
    EXPECT_EQ(jobs.jobs, c.job ? std::vector<std::string>{c.job} : std::vector<std::string>{});
  }
  fLog.steps.clear();
  fLog.save_answer = platform::mrCancel;
  TRecordingJobs jobs(fLog, *fForm);
  platform::TMessage m = WorkRequest(0, 1);
  jobs.WMWorkRequest(m);
  EXPECT_EQ(fLog.steps, std::vector<std::string>{"save?"});
  EXPECT_TRUE(jobs.jobs.empty()) << "Cancel on the save question ends the request";
}

TEST_F(KeyWordJobsTest, BatchRunsOnceItsFormIsReadyAndOpensItsZip) {
  TKeyWordJobs jobs(fLog, *fForm);
  jobs.TheFilesChosen = fTexts;
  jobs.ReferenceCorpus = fReference;
  PressOKWhenAsked();
  platform::TMessage request = WorkRequest(1, 1);
  jobs.WMWorkRequest(request);
  platform::SetYieldHook({});
  EXPECT_FALSE(fForm->Visible);
  EXPECT_EQ(fForm->FilesToProcess, 3);
  EXPECT_EQ(jobs.fData, nullptr) << "a batch leaves its results in files";
  EXPECT_EQ(jobs.LastAction, kLastActionKeyWordList);
  ASSERT_EQ(fLog.zips_opened.size(), 1u);
  EXPECT_EQ(fLog.zips_opened[0], std::make_pair(PathOf("batch/batch.zip"), 3));
  EXPECT_NE(Listing(PathOf("batch/batch.zip")).find("3 files"), std::string::npos);
}

TEST_F(KeyWordJobsTest, BatchWhoseFormIsClosedDoesNothing) {
  TKeyWordJobs jobs(fLog, *fForm);
  jobs.TheFilesChosen = fTexts;
  jobs.ReferenceCorpus = fReference;
  platform::SetYieldHook([this] { fForm->Hide(); });
  jobs.MakeKeyWordList(1);
  platform::SetYieldHook({});
  EXPECT_EQ(jobs.fData, nullptr);
  EXPECT_EQ(jobs.LastAction, 0);
  EXPECT_TRUE(fLog.zips_opened.empty());
  EXPECT_FALSE(fs::exists(PathOf("batch")));
}

TEST_F(KeyWordJobsTest, OneRunKeepsItsResultsNamedAfterTheWordList) {
  // An earlier batch's grouping does not make a single run a batch.
  datamodel::BatchProcedures.mode = platform::TBatchMode::OnePerText;
  TKeyWordJobs jobs(fLog, *fForm);
  jobs.TheFilesChosen = {fTexts[1]};
  jobs.ReferenceCorpus = fReference;
  jobs.MakeKeyWordList(0);
  ASSERT_NE(fLog.results, nullptr) << platform::Utf16ToUtf8(platform::Global_FailureMessage);
  EXPECT_GT(fLog.results->KWs()->Count(), 1);
  EXPECT_EQ(fLog.results->SuggestedFilename(), "address");
  EXPECT_EQ(jobs.LastAction, kLastActionKeyWordList);
  EXPECT_FALSE(fForm->Visible);
}

// The results of a batch come in one at a time, as the user picks them;
// cancelling the save question keeps the results in hand.
TEST_F(KeyWordJobsTest, ChosenBatchMemberBecomesTheResultsUnlessTheSaveIsCancelled) {
  TKeyWordJobs jobs(fLog, *fForm);
  MakeBatch(jobs);
  TFormBatchChoose choose;
  choose.fOnOpenBatchFile = [&jobs, &choose](platform::TMemoryStream& member, const platform::TCheckSignature& header,
                                    int32_t index) {
    return jobs.OpenChosenBatchMember(member, header, index, choose.MemberShown(index));
  };
  ASSERT_TRUE(choose.OpenAZipAndChoose(fLog.zips_opened.at(0).first));
  EXPECT_EQ(jobs.fData, nullptr);

  choose.ListBox1.SetItemIndex(2);
  ASSERT_TRUE(choose.OpenSelectedMember());
  ASSERT_NE(fLog.results, nullptr);
  EXPECT_EQ(fLog.results->KWs()->Settings.TextName(), u"/texts/letter.txt");
  EXPECT_EQ(fLog.caption, u"letter.txt, number 3 in the batch");
  EXPECT_EQ(jobs.LastAction, kLastActionOpenFile);

  fLog.save_answer = platform::mrCancel;
  const keywords::T_WholeKeywordsHolder* in_hand = fLog.results.get();
  choose.ListBox1.SetItemIndex(0);
  EXPECT_FALSE(choose.OpenSelectedMember());
  EXPECT_EQ(fLog.results.get(), in_hand);
  EXPECT_EQ(fLog.results->KWs()->Settings.TextName(), u"/texts/letter.txt");
}

TEST_F(KeyWordJobsTest, OneDatabaseFromABatchZipBecomesTheResults) {
  TKeyWordJobs jobs(fLog, *fForm);
  MakeBatch(jobs);
  jobs.TheFilesChosen = {fLog.zips_opened.at(0).first};
  fLog.steps.clear();
  platform::TMessage request = WorkRequest(1, 2);
  jobs.WMWorkRequest(request);
  ASSERT_NE(fLog.results, nullptr) << platform::Utf16ToUtf8(platform::Global_FailureMessage);
  EXPECT_GT(fLog.results->KWDBList().Count(), 0);
  EXPECT_EQ(jobs.LastAction, kLastActionKeyWordDatabase);
  EXPECT_EQ(fLog.steps, (std::vector<std::string>{"save?", "translations", "progress shown", "Done"}));
  // Saved, it is proposed a name after the folder of its key-word lists,
  // one that is a file name.
  const std::string suggested = fLog.results->SuggestedFilename();
  std::string folder = std::filesystem::path(fLog.zips_opened.at(0).first).parent_path().string();
  std::replace(folder.begin(), folder.end(), '/', '_');
  EXPECT_EQ(suggested.rfind("These files", 0), 0u) << suggested;
  EXPECT_NE(suggested.find(folder.substr(0, 30)), std::string::npos) << suggested;
  EXPECT_EQ(suggested.find('/'), std::string::npos) << suggested;
  EXPECT_TRUE(suggested.ends_with(".kdb")) << suggested;
}

// Each zip of key-word lists gives a database in the chosen folder; an
// earlier database of the same name stays, and other files are passed over.
TEST_F(KeyWordJobsTest, OneDatabasePerZipNeverReplacesAnEarlierOne) {
  {
    TKeyWordJobs batch(fLog, *fForm);
    MakeBatch(batch);
  }
  const std::string zip = PathOf("batch/batch.zip");
  ASSERT_TRUE(fs::exists(zip));
  platform::Global_run_without_error_messages = false;
  platform::testing::TScriptedAnswers answers(platform::mrOk);
  platform::TFileDialogAnswer folder;
  folder.accepted = true;
  folder.files = {PathOf("databases")};
  platform::testing::TScriptedFileChooser chooser(folder);

  TKeyWordJobs jobs(fLog, *fForm);
  jobs.TheFilesChosen = {fTexts[0], zip};
  for (const char* expected : {"databases/batch.kdb", "databases/batch (2).kdb"}) {
    fLog.steps.clear();
    jobs.MakeKeyWordDatabase(2);
    ASSERT_EQ(jobs.SavedDatabases, std::vector<std::string>{PathOf(expected)});
    EXPECT_EQ(fLog.steps, (std::vector<std::string>{"progress shown", "Done"}));
  }
  // The screen shows a chooser of folders for it.
  ASSERT_FALSE(chooser.Requests().empty());
  EXPECT_EQ(chooser.Requests()[0].kind, platform::TFileDialogKind::Folder);
  keywords::T_WholeKeywordsHolder back(nullptr, nullptr, nullptr, platform::list_type::KeyWordsDatabase, false, false,
                                       nullptr);
  EXPECT_TRUE(back.ReadWholeFromFile(PathOf("databases/batch.kdb"), platform::tool_type::KeyWordsTool));
  EXPECT_TRUE(answers.Requests().empty());

  jobs.TheFilesChosen = {fTexts[0]};
  fLog.steps.clear();
  jobs.MakeKeyWordDatabase(2);
  EXPECT_TRUE(jobs.SavedDatabases.empty());
  EXPECT_EQ(fLog.steps, (std::vector<std::string>{"progress shown", "Done"}));
}

}  // namespace
}  // namespace qm::app::testing
