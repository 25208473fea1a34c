// The key-word jobs of the main window; see keyword_jobs.h.
#include "app/keyword_jobs.h"

#include <algorithm>
#include <filesystem>

#include "app/kept_choices.h"
#include "datamodel/batch_procedures.h"
#include "datamodel/progress.h"
#include "keywords/database_run.h"
#include "platform/rt/files.h"
#include "platform/rt/file_checks.h"
#include "platform/rt/globals.h"
#include "platform/rt/messages.h"
#include "platform/rt/named_messages.h"
#include "platform/rt/process_memory.h"
#include "platform/rt/read_problem.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/application.h"
#include "platform/window/file_dialogs.h"
#include "platform/window/form.h"
#include "platform/zip/zip_reader.h"
#include "textinput/chosen_files.h"
#include "views/message_routines.h"

namespace qm::app {

using datamodel::BatchProcedures;
using platform::list_type;
namespace fs = std::filesystem;

namespace {

constexpr intptr_t kRequestKeyWordList = 1;
constexpr intptr_t kRequestKeyWordDatabase = 2;
constexpr int32_t kOneRun = 0;
// How long the batch set-up waits at most for the user's next action
// before it yields again.
constexpr int64_t kChoosingWaitMs = 100;

constexpr int32_t kOneDatabase = 1;
constexpr int32_t kOneDatabasePerZip = 2;
constexpr uintptr_t kLastListKind = 2;

// A new database is named after the folders its key-word lists came from.
std::string DatabaseSuggestedFilename(const std::vector<std::string>& files) {
  textinput::TChosenFoldersList folders;
  for (const std::string& name : files) {
    const std::string folder = fs::path(name).parent_path().string();
    if (folders.IndexOf(folder) < 0) folders.AddFolder(folder);
  }
  return platform::AcceptableFilename(platform::Utf16ToUtf8(textinput::FoldersSuggestedFilename(folders))) +
         platform::DefaultExtFromListType(list_type::KeyWordsDatabase);
}

void RunIdleMoment(platform::TApplication& application) {
  if (const std::function<void()> idle = application.Messages().OnIdle) idle();
}

// Where the batch's workbook goes, proposed beside the batch's zip and
// named as it is; empty when the user cancelled.
std::string AskBatchWorkbookName() {
  platform::TSaveDialog workbook;
  workbook.Title = kBatchWorkbookTitle;
  workbook.Filter = platform::ResourceText("_QMExcelFilter");
  workbook.DefaultExt = "xls";
  workbook.Options = platform::TOpenOptions::OverwritePrompt;
  const fs::path zip = platform::Utf16ToUtf8(platform::ResourceText("_QMBatchZipname"));
  workbook.FileName =
      (fs::path(platform::Utf16ToUtf8(BatchProcedures.BatchRootFolder)) / zip).replace_extension(".xls").string();
  return workbook.Execute() ? workbook.FileName : std::string();
}

bool IsAZip(const std::string& name) {
  platform::TZipReader zip;
  return zip.Open(name);
}

}  // namespace

TWorkRequest DecodeWorkRequest(uintptr_t WParam, intptr_t LParam) {
  if (LParam == kRequestKeyWordList && WParam <= kLastListKind)
    return {TWorkRequestJob::KeyWordList, static_cast<int32_t>(WParam)};
  if (LParam == kRequestKeyWordDatabase && (WParam == kOneDatabase || WParam == kOneDatabasePerZip))
    return {TWorkRequestJob::KeyWordDatabase, static_cast<int32_t>(WParam)};
  return {};
}

TKeyWordJobs::TKeyWordJobs(TKeyWordJobWindow& window, TFormBatchProcessSetup& batch_form)
    : fWindow(window), fBatchForm(batch_form) {}

void TKeyWordJobs::WMWorkRequest(platform::TMessage& message) {
  if (fWindow.CheckSaveModified() == platform::mrCancel) return;
  fWindow.TakeTagTranslations();
  const TWorkRequest request = DecodeWorkRequest(message.WParam, message.LParam);
  if (request.job != TWorkRequestJob::None) platform::PrepareHeapForLargeJobs();
  switch (request.job) {
    case TWorkRequestJob::KeyWordList:
      MakeKeyWordList(request.kind);
      break;
    case TWorkRequestJob::KeyWordDatabase:
      MakeKeyWordDatabase(request.kind);
      break;
    case TWorkRequestJob::None:
      break;
  }
}

void TKeyWordJobs::ClearData() {
  fWindow.ClearData(true);
  fData.reset();
}

// ---- Key-word lists -----------------------------------------------------------------

void TKeyWordJobs::MakeKeyWordList(int32_t kind) {
  ClearData();
  const bool batch = kind != kOneRun;
  if (batch && !BatchSetUp()) return;
  fData = fWindow.NewHolder(list_type::KeyWords);
  if (fReferenceAhead) fData->SetReferenceAhead(std::move(fReferenceAhead));
  if (fTextMade) fData->SetTextMade(TheFilesChosen.front(), std::move(fTextMade));
  fWindow.BringControllerToFront();
  fData->ResultsToExcelFilename.clear();
  if (batch && views::AskCopyResultsToExcelToo()) fData->ResultsToExcelFilename = AskBatchWorkbookName();
  fWindow.ShowProgressAtCentre();
  // A single run is never a batch, whatever an earlier batch left behind.
  const platform::TBatchMode mode = batch ? BatchProcedures.mode : platform::TBatchMode::NotInBatch;
  const bool done = fData->ComputeKWs(TheFilesChosen, ReferenceCorpus,
                                      platform::Utf16ToUtf8(BatchProcedures.ZipShortFilename), mode,
                                      keywords::TKWHandlingAmount::OnePass, list_type::KeyWords, kind == kOneRun);
  if (batch) {
    fBatchForm.BatchBusy = false;
    fBatchForm.Hide();
    AfterBatch(done);
  } else {
    AfterOneRun(done);
  }
  if (done) LastAction = kLastActionKeyWordList;
  // A batch's results are in its files (and its zip, when it made one).
  if (done && !batch) fWindow.ShowResults(std::move(fData), list_type::KeyWords);
  fWindow.ReturnFocusToTool();
  datamodel::GlobalProgress().Hide();
}

bool TKeyWordJobs::BatchSetUp() {
  fBatchForm.FilesToProcess = static_cast<int32_t>(TheFilesChosen.size());
  fBatchForm.TotalTextBytes = 0;
  for (const std::string& name : TheFilesChosen)
    fBatchForm.TotalTextBytes += std::max<int64_t>(platform::FileSize(name), 0);
  fBatchForm.PCProgressBar1.SetRangePos(2, 0);
  fBatchForm.Show();
  const platform::TForm::TAnswerAwaited awaited(fBatchForm);
  const auto waiting = [this] { return fBatchForm.Visible && !fBatchForm.Ready; };
  platform::TApplication* application = platform::Application();
  while (waiting()) {
    platform::MyYieldProcess();
    if (application == nullptr) continue;
    // A program that is ending starts no batch.
    if (application->Terminated()) return false;
    if (!waiting()) break;
    // Nothing left to handle is an idle moment, as in any modal loop: a
    // script driving the program takes its next action (the form's
    // choices, OK) there.
    if (!application->Messages().WaitForMessage(0)) RunIdleMoment(*application);
    // The user is choosing: between yields the loop sleeps until something
    // happens instead of spinning.
    if (waiting()) application->Messages().WaitForMessage(kChoosingWaitMs);
  }
  return fBatchForm.Ready;
}

// The results are in the batch's files; the zip, when there is one, is
// opened for the user to choose among them.
void TKeyWordJobs::AfterBatch(bool done) {
  const std::string zip_name = fData->last_batch_zip_Fullname;
  ClearData();
  if (!done || !BatchProcedures.Zip_Too || zip_name.empty()) return;
  if (!fWindow.OpenBatchZip(zip_name, static_cast<int32_t>(TheFilesChosen.size()))) ClearData();
}

void TKeyWordJobs::AfterOneRun(bool done) {
  if (!done) {
    ClearData();
    return;
  }
  const keywords::TKeyWordList& kws = *fData->KWs();
  if (kws.Count() == 0) return;
  if (!FilesFromPattern)
    KeepLastFile(static_cast<int32_t>(platform::tool_type::WordListTool), TheFilesChosen.front());
  // Several texts, or a single key word, are named after what the run
  // noted as its text; otherwise the list is named after its word list.
  const bool named_by_settings = kws.Count() == 1 || TheFilesChosen.size() > 1;
  const fs::path named = named_by_settings ? fs::path(platform::Utf16ToUtf8(kws.Settings.TextName()))
                                           : fs::path(TheFilesChosen.front());
  fData->SetSuggestedFilename(fs::path(platform::AcceptableFilename(named.filename().string())).stem().string());
  if (kws.LimitReached()) {
    datamodel::GlobalProgress().Hide();
    platform::LimitOfKeywordEntriesReached(kws.Count(), kws.Settings.NumberWanted());
  }
}

// ---- Results chosen in a batch zip ---------------------------------------------------

bool TKeyWordJobs::OpenChosenBatchMember(platform::TMemoryStream& member, const platform::TCheckSignature& /*header*/,
                                         int32_t index, const std::u16string& shown) {
  // Unsaved results are kept unless the user lets them go.
  if (fWindow.CheckSaveModified() != platform::mrYes) return false;
  fWindow.ClearData(false);
  fData = fWindow.NewHolder(list_type::KeyWords);
  // The holder takes the member's header as it reads it again.
  platform::ClearReadProblem();
  const bool opened = member.Seek(0) && fData->StartReadFromStream(member) && fData->ReadWholeFromStream(member);
  LastAction = kLastActionOpenFile;
  datamodel::GlobalProgress().Hide();
  if (!opened) {
    fData.reset();
    platform::FailedToRead(shown);
    return false;
  }
  fWindow.AfterOpening(true);
  const std::u16string text = fs::path(platform::Utf16ToUtf8(fData->KWs()->Settings.TextName())).filename().u16string();
  fWindow.ShowResults(std::move(fData), list_type::KeyWords);
  fWindow.SetCaption(platform::FormatResource("_QMFilenameNinBatch", {text, static_cast<int64_t>(index) + 1}));
  return true;
}

// ---- Key-word databases ---------------------------------------------------------------

void TKeyWordJobs::MakeKeyWordDatabase(int32_t kind) {
  if (kind != kOneDatabase && kind != kOneDatabasePerZip) return;
  fWindow.ShowProgressAtCentre();
  ClearData();
  datamodel::GlobalProgress().Memory();
  if (kind == kOneDatabasePerZip) {
    OneDatabasePerZip();
  } else {
    fData = fWindow.NewHolder(list_type::KeyWordsDatabase);
    fWindow.BringControllerToFront();
    const bool made = keywords::ComputeKWDatabase(*fData, TheFilesChosen);
    if (!made) {
      ClearData();
      views::ShowKWDBSettingsWrong();
    }
    fWindow.ShowStatusText(platform::ResourceText("_QMDone"));
    LastAction = kLastActionKeyWordDatabase;
    if (made) {
      fData->SetSuggestedFilename(DatabaseSuggestedFilename(TheFilesChosen));
      fWindow.ShowResults(std::move(fData), list_type::KeyWordsDatabase);
    }
  }
  fWindow.ReturnFocusToTool();
  datamodel::GlobalProgress().Hide();
}

// Each zip's database is saved under a name of its own: one that exists
// already is never replaced, and a save that fails is reported.
void TKeyWordJobs::OneDatabasePerZip() {
  SavedDatabases.clear();
  DatabaseFolderDialog.Folder = platform::GetDefaultFolder(static_cast<int32_t>(platform::current_tool_var));
  if (!DatabaseFolderDialog.Execute() || !platform::ForceDirectories(DatabaseFolderDialog.Folder)) return;
  const std::string extension = platform::DefaultExtFromListType(list_type::KeyWordsDatabase);
  for (const std::string& name : TheFilesChosen) {
    if (!IsAZip(name)) continue;
    platform::MyYieldProcess();
    fData = fWindow.NewHolder(list_type::KeyWordsDatabase);
    if (keywords::ComputeKWDatabase(*fData, {name})) {
      const std::string target = platform::ForcedToBeNewFile(
          (fs::path(DatabaseFolderDialog.Folder) / fs::path(name).stem()).string() + extension);
      if (fData->SaveToFile(target, 0, 0))
        SavedDatabases.push_back(fData->SavedFilename());
      else
        platform::FailedToSave(platform::Utf8ToUtf16(target));
    } else {
      views::ShowKWDBSettingsWrong();
    }
    ClearData();
  }
  fWindow.ShowStatusText(platform::ResourceText("_QMDone"));
}

}  // namespace qm::app
