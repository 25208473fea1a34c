// The key-words tool's jobs: their making (the one place where the
// window's forms, dialogs and grid events are joined), the window's part in
// the key-word jobs, and the small jobs of the window's own commands.
#include "app/main_window_jobs.h"

#include <filesystem>

#include "app/app_error.h"
#include "app/grid_owner_answers.h"
#include "app/grid_window_services.h"
#include "app/list_window_files.h"
#include "app/main_window.h"
#include "app/new_job_copy.h"
#include "app/tool_pages.h"
#include "datamodel/progress.h"
#include "platform/rt/files.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/services/status_bar.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/application.h"
#include "platform/services/message_numbers.h"
#include "textinput/reading_settings.h"

namespace qm::app {

namespace fs = std::filesystem;
using platform::list_type;
using platform::tool_type;

namespace {

constexpr int32_t kStopList = 2;
constexpr uint8_t kMessagePanel = 2;
constexpr uint8_t kDonePanel = 3;

textinput::TSharedChosenFilesClass::TNotifyEvent ChosenTextsError() {
  return [](textinput::TSharedChosenFilesClass&) { throw EAppError(u"Text filename handling error"); };
}

}  // namespace

std::unique_ptr<TMainWindowJobs> MakeKeyWordsToolJobs(REzuzOdeZadaz& window) {
  return std::make_unique<TKeyWordsToolJobs>(window);
}

TKeyWordsToolJobs::TKeyWordsToolJobs(REzuzOdeZadaz& window)
    : KeyWordJobs(*this, BatchSetup),
      ChosenTexts(platform::GetRestrictTo3LetterExtensions(), kTool, ChosenTextsError()),
      fWindow(window),
      fTagsToTranslate(static_cast<uint32_t>(platform::SharedTextSettings().LCID()),
                       static_cast<uint16_t>(platform::SharedTextSettings().CodePage())),
      fTagHandler(tool_type::Controller, static_cast<uint32_t>(platform::SharedTextSettings().LCID()),
                  static_cast<uint16_t>(platform::SharedTextSettings().CodePage())) {
  Wizard.OnHelp = [&window](int32_t context) { window.DataModule().HandleHelpRequest(context); };
  Wizard.HelpContext = kStartWizardHelpContext;
  window.DataModule().SetContextMenuHelp(Wizard);
  BatchChoose.fOnOpenBatchFile = [this](platform::TMemoryStream& member, const platform::TCheckSignature& header,
                                        int32_t index) {
    return KeyWordJobs.OpenChosenBatchMember(member, header, index, BatchChoose.MemberShown(index));
  };
  for (views::TQMGvStringGrid* grid : window.Grids) JoinGrid(*grid);
  window.OnWindowFrameChanged = [this] { PlaceOnceFramed(); };
}

TKeyWordsToolJobs::~TKeyWordsToolJobs() { fWindow.OnWindowFrameChanged = nullptr; }

// Each grid: the key-word jobs its commands start (the window's grid
// services gave it the window's own answers and outputs).
void TKeyWordsToolJobs::JoinGrid(views::TQMGvStringGrid& grid) {
  grid.On_SaveDlg = [this](views::TQMGvStringGrid&, bool& OK) { OK = SaveDialog(); };
  grid.On_Save = [this](views::TQMGvStringGrid&, bool& OK) { OK = SaveResults(); };
  grid.On_MergeWith = [this](views::TQMGvStringGrid&) { MergeWith(); };
  grid.On_NewFile = [this](int32_t) { NewFile(); };
  grid.On_GetStarted = [this](views::TQMGvStringGrid&) { NewFile(); };
  grid.On_Plot = [this](views::TQMGvStringGrid&) { Plot(); };
  grid.On_ComputeLinks = [this](views::TQMGvStringGrid&) { ComputeLinksOrClusters(false); };
  grid.On_Clusters = [this](views::TQMGvStringGrid&) { ComputeLinksOrClusters(true); };
  grid.On_Associates = [this](views::TQMGvStringGrid&) { Associates(); };
}

// ---- The window's part in the key-word jobs -----------------------------------------

platform::TModalResult TKeyWordsToolJobs::CheckSaveModified() { return fWindow.CheckSaveModified(false); }

void TKeyWordsToolJobs::TakeTagTranslations() {
  fTagHandler.UpdateFromSharedSettings(textinput::CurrentReadingSettings(), fTagsToTranslate);
}

std::unique_ptr<keywords::T_WholeKeywordsHolder> TKeyWordsToolJobs::NewHolder(list_type type) {
  if (platform::GetLemmaMatchStopWanted(kToolNumber, kStopList) &&
      !platform::Global_stopLemmaMatchLoaded[kStopList])
    LoadLemmaMatchStopList(ToolWindowList(), kStopList);
  REzuzOdeZadaz& w = fWindow;
  // The holder hears of texts it could not use; it is named once it exists.
  auto made = std::make_shared<keywords::T_WholeKeywordsHolder*>(nullptr);
  auto holder = std::make_unique<keywords::T_WholeKeywordsHolder>(
      [&w](auto& centre) { centre = datamodel::CentreOfForm(w.Left(), w.Top(), w.Width(), w.Height()); },
      [&w](int32_t n) {
        if (w.HasDataAndCurrentGrid()) ShowEntryCount(w.GvOfficeStatusBar1, n);
      },
      [made](const datamodel::TChosenTextDetails& text) {
        if (*made != nullptr)
          (*made)->dudfiles.push_back(platform::Utf8ToUtf16((fs::path(text.folder) / text.short_name).string()));
      },
      type, platform::Global_stopLemmaMatchLoaded[kStopList], platform::Global_stopLemmaMatchLoaded[0], &fTagHandler);
  *made = holder.get();
  return holder;
}

void TKeyWordsToolJobs::ClearData(bool reset_stored_file) {
  fWindow.ClearData(reset_stored_file);
  fWindow.RefreshWindow(false);
}

void TKeyWordsToolJobs::BringControllerToFront() {
  // Without the controller the progress shows on this window's status bar.
  if (platform::GetShellWnd() == 0) datamodel::GlobalProgress().SetProgressStatusBar(&fWindow.GvOfficeStatusBar1);
}

void TKeyWordsToolJobs::ReturnFocusToTool() {
  HideProgress();
  fWindow.Show();
}

bool TKeyWordsToolJobs::OpenBatchZip(const std::string& zip_name, int32_t results) {
  platform::TQMStored_File_rec& file = fWindow.StoredFile;
  file.filename = zip_name;
  file.type = list_type::KeyWords;
  file.count = results;
  AfterSaving(fWindow, file, kTool, true);
  return OpenFileAndShow(list_type::KeyWords);
}

void TKeyWordsToolJobs::ShowResults(std::unique_ptr<keywords::T_WholeKeywordsHolder> results, list_type type) {
  if (type == list_type::KeyWordsDatabase) {
    fWindow.StoredFile.filename.clear();
    fWindow.StoredFile.type = type;
  }
  fWindow.SetData(std::move(results));
}

void TKeyWordsToolJobs::ShowStatusText(const std::u16string& text) {
  platform::SetStatusBarPanelText(&fWindow.GvOfficeStatusBar1, text, kDonePanel);
}

void TKeyWordsToolJobs::SetCaption(const std::u16string& text) { fWindow.Caption = text; }

void TKeyWordsToolJobs::AfterOpening(bool opened) {
  if (opened) {
    // The batch's zip is the file opened: the last file opens it again.
    // The member has no file of its own: saving it asks for a name.
    fWindow.StoredFile.filename = BatchChoose.ZipFilename;
    app::AfterOpening(fWindow, fWindow.StoredFile, kTool, nullptr, nullptr, true);
    fWindow.StoredFile.filename.clear();
  }
  platform::Global_Busy_Dont_Show_Data = false;
}

void TKeyWordsToolJobs::TellOnStatusBar(const std::u16string& text) {
  platform::SetStatusBarPanelText(&fWindow.GvOfficeStatusBar1, text, kMessagePanel);
}

void TKeyWordsToolJobs::ShowProgressAtCentre() {
  // Without results the layout hides the status bar, where the progress
  // shows when no controller draws it: it shows while the work runs.
  if (fWindow.Data() == nullptr && platform::GetShellWnd() == 0 && !fWindow.GvOfficeStatusBar1.Visible) {
    fWindow.GvOfficeStatusBar1.Visible = true;
    fWindow.LayOut();
  }
  datamodel::GlobalProgress().ClearAllAndShow(
      datamodel::CentreOfForm(fWindow.Left(), fWindow.Top(), fWindow.Width(), fWindow.Height()),
      platform::TShellOrTool::AtTool);
}

void TKeyWordsToolJobs::HideProgress() {
  datamodel::GlobalProgress().Hide();
  // The status bar shown for the progress goes with the layout without
  // results.
  if (fWindow.Data() == nullptr && fWindow.GvOfficeStatusBar1.Visible) fWindow.ShowDataState();
}

// ---- The window's own commands -----------------------------------------------------

bool TKeyWordsToolJobs::CommonCommand(int32_t number) {
  // The grid services give the commands the grid of the page shown; the
  // jobs add what opening and the notes page need of them.
  TGridWindowServices& grids = fWindow.GridServices();
  TCommonCommandWindow common = grids.CommonCommandWindow();
  common.OnOpen = [this] {
    if (fWindow.CheckSaveModified(true) == platform::mrYes) OpenDialogAndFile();
  };
  common.AskTextFileName = [this] { return AskNotesFileName(); };
  return HandleCommonMenuCommand(number, common, grids.CommonCommandState());
}

void TKeyWordsToolJobs::OpenDialogAndFile() {
  KeepingShownFile([this] { return OpenDialog() && OpenFileAndShow(fWindow.StoredFile.type); });
}

void TKeyWordsToolJobs::OpenInAnotherCopy() {
  const std::u16string told = StartCopyToOpen([this] {
    std::optional<std::string> chosen;
    KeepingShownFile([&] {
      if (OpenDialog()) chosen = fWindow.StoredFile.filename;
      return false;
    });
    return chosen;
  });
  if (!told.empty()) TellOnStatusBar(told);
}

bool TKeyWordsToolJobs::KeepingShownFile(const std::function<bool()>& open) {
  const platform::TQMStored_File_rec shown = fWindow.StoredFile;
  const std::u16string caption = fWindow.Caption;
  if (open()) return true;
  if (fWindow.Data() != nullptr) {
    fWindow.StoredFile = shown;
    fWindow.Caption = caption;
  }
  return false;
}

void TKeyWordsToolJobs::WorkRequest(platform::TMessage& message) {
  KeyWordJobs.TheFilesChosen = Wizard.TheFilesChosen;
  KeyWordJobs.FilesFromPattern = Wizard.ChosenByPattern;
  KeyWordJobs.ReferenceCorpus = platform::Utf16ToUtf8(Wizard.ElFileNameEditRefCorpus.Text());
  // The wizard hands its choice over: the main window shows the job's
  // progress and then its results, which the wizard must not cover.
  Wizard.Close();
  KeyWordJobs.LastAction = 0;
  KeyWordJobs.WMWorkRequest(message);
  // A choice that made nothing comes back for the person to change.
  const bool made = KeyWordJobs.LastAction == kLastActionKeyWordList ||
                    KeyWordJobs.LastAction == kLastActionKeyWordDatabase || fWindow.Data() != nullptr;
  if (!made) Wizard.Show();
}

bool TKeyWordsToolJobs::MakeKeyWordsFromTextFile(const std::string& text_file) {
  fWindow.StoredFile.Clear();
  const bool made = KeyWordJobs.MakeKeyWordsFromTextFile(text_file);
  HideProgress();
  fWindow.StoredFile.filename.clear();
  return made;
}

void TKeyWordsToolJobs::TextOfBatchRead(int32_t text) {
  if (BatchSetup.Visible) BatchSetup.PCProgressBar1.SetRangePos(2, text + 1);
}

void TKeyWordsToolJobs::NewFile() {
  if (fWindow.Data() != nullptr) {
    if (const std::u16string told = StartCopyForNewJob(); !told.empty()) TellOnStatusBar(told);
    return;
  }
  ReadChosenTexts();
  if (!Wizard.Visible) Wizard.Show();
}

void TKeyWordsToolJobs::LastFile() {
  // A last file that is there but refused, or a batch whose lists the user
  // did not want to see, has been told of already.
  if (!platform::DriveAndFileExist(platform::GetLastFileName(kToolNumber))) {
    TellOnStatusBar(u"There is no last file to open.");
    return;
  }
  if (fWindow.CheckSaveModified(true) != platform::mrYes) return;
  KeepingShownFile([this] {
    return OpenLastFile(fWindow.StoredFile, kTool, [this](list_type type) { return OpenFileAndShow(type); });
  });
}

void TKeyWordsToolJobs::DroppedFiles(const std::vector<std::string>& files) {
  KeepingShownFile([&] {
    return HandleDroppedFiles(
        files, fWindow.StoredFile, kTool, [this](list_type type) { return OpenFileAndShow(type); },
        [this] { return fWindow.CheckSaveModified(true) == platform::mrYes; });
  });
}

void TKeyWordsToolJobs::CopySourceText() { fWindow.GridServices().CopySourceText(); }

void TKeyWordsToolJobs::ShowSourceText() { fWindow.GridServices().ShowSourceTextOfKeyWords(); }

std::optional<std::string> TKeyWordsToolJobs::AskExportFileName() {
  // Named as the database's file, or as a database not yet saved would be.
  const std::string current = fWindow.StoredFile.filename;
  const std::string named = current.empty() && fWindow.Data() != nullptr ? fWindow.Data()->SuggestedFilename() : current;
  ExportDialog.FileName = named.empty() ? std::string("database.txt") : fs::path(named).stem().string() + ".txt";
  ExportDialog.Title = kExportDatabaseTitle;
  ExportDialog.Filter = platform::ResourceText("_QMTextFilesFilter");
  ExportDialog.DefaultExt = "txt";
  ExportDialog.Options = ExportDialog.Options | platform::TOpenOptions::OverwritePrompt;
  if (!ExportDialog.Execute()) return std::nullopt;
  return ExportDialog.FileName;
}

void TKeyWordsToolJobs::ReadChosenTexts() {
  ChosenTexts.ClearThem();
  const platform::TChosenTextFilesRec chosen = platform::GetChosenTextFiles(kToolNumber);
  if (chosen.count > 0) ChosenTexts.ReadChosenFromFile(chosen.path);
}

std::vector<std::string> TKeyWordsToolJobs::ChosenTextFiles() {
  std::vector<std::string> files;
  for (int32_t i = 0; i < ChosenTexts.FileCount(); ++i) files.push_back(ChosenTexts.FullFilename(i));
  return files;
}

void TKeyWordsToolJobs::ClearSetColumn() { fWindow.GridServices().ClearSetColumnOfCurrentGrid(); }

std::optional<std::string> TKeyWordsToolJobs::AskNotesFileName() {
  const std::string current = fWindow.StoredFile.filename;
  NotesDialog.FileName = current.empty() ? std::string("notes.txt") : fs::path(current).stem().string() + " notes.txt";
  NotesDialog.Title = kSaveNotesTitle;
  NotesDialog.Filter = platform::ResourceText("_QMTextFilesFilter");
  NotesDialog.DefaultExt = "txt";
  NotesDialog.Options = NotesDialog.Options | platform::TOpenOptions::OverwritePrompt;
  NotesDialog.fDisplayFolderOption = static_cast<uint8_t>(platform::GetOpenAndSaveDialogOption());
  if (!NotesDialog.Execute()) return std::nullopt;
  return NotesDialog.FileName;
}

void TKeyWordsToolJobs::Yikes() {
  platform::AddToLogFile(u"Yikes: command 9");
  TellOnStatusBar(u"Something unexpected happened: see the log.");
}

}  // namespace qm::app
