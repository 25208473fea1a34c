// The main window's command dispatcher and the messages it answers: the
// controller's codes, the wizard's work requests, batch progress, help
// requests, child windows registering, requests passed on to the
// controller and dropped files.
#include "app/grid_lemma_match.h"
#include "app/grid_views.h"
#include "app/grid_window_services.h"
#include "app/list_window_files.h"
#include "app/list_window_life.h"
#include "app/main_window.h"

#include "datamodel/progress.h"
#include "platform/lemma/lemma_calls.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/named_messages.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/rt/work_in_progress.h"
#include "platform/services/controller_link.h"
#include "platform/toolhub/tool_windows.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/application.h"
#include "platform/window/drop_files.h"
#include "platform/services/message_numbers.h"
#include "views/form_typefaces.h"
#include "views/lang_change_form.h"
#include "views/saved_file_offer.h"
#include "views/status_bar_panels.h"

namespace qm::app {

namespace {

// The QM_PASS_TO_CONTROLLER handler posts this code when the message's WParam is 0 and 4601 for
// every other WParam. Only the code goes to the controller from there, not the WParam itself.
constexpr int32_t kPassedOnCode = 4600;
// The controller's word that the shared settings changed.
constexpr int32_t kSettingsChangedCode = 233;
constexpr int32_t kPassedOnWithValueCode = 4601;
constexpr int32_t kBatchProgressPanel = 0;
constexpr int32_t kPrintCommand = 4;
constexpr int32_t kPrintPreviewCommand = 5;

void LogStopLevel(const char* resource_id) {
  if (platform::keeping_log) platform::AddToLogFile(platform::ResourceText(resource_id), true);
}

}  // namespace

// ---- Commands ------------------------------------------------------------------------

void REzuzOdeZadaz::HandleMenuCommand(int32_t number) {
  // Exit is the close, which knows what to do while work runs.
  if (number == kExitCommand) {
    Close();
    return;
  }
  // Asked before the marker below is made, since that marker declares this command itself to be
  // work. The marker lasts until the method returns and so covers the routing, the jobs and their
  // dialogs.
  if (platform::RefusedWhileWorking()) return;
  const platform::TWorkInProgress work;
  // Print and Print Preview on the notes or source-text page preview its text.
  if ((number == kPrintCommand || number == kPrintPreviewCommand) && PreviewPageText()) return;
  // Kept in a variable because it is needed twice: to tell the routing which page the user was on,
  // and afterwards to decide whether to leave that page.
  const bool on_source_text = OnSourceTextPage();
  TPageShown page = TPageShown::List;
  if (on_source_text)
    page = TPageShown::SourceText;
  else if (GvOfficePager1.ActivePage() == &GvOfficePageNotes)
    page = TPageShown::Notes;
  // Common commands are run by the callback handed over here, while the route is still being
  // worked out. That is why the Common case in the switch below has nothing left to do.
  const TCommandRoute route = RouteMenuCommand(number, page, ToolWindowList().CurrentGrid() != nullptr,
                                               [this](int32_t n) { return fJobs->CommonCommand(n); });
  // Apart from the three routes named here, a command given on the source-text page first brings
  // back the first grid page. The turn has to precede the switch, because PostToCurrentGrid asks
  // for the current grid only when it runs.
  if (on_source_text && route != TCommandRoute::SourceTextCopy && route != TCommandRoute::SourceTextShow &&
      route != TCommandRoute::Common)
    TurnToPage(*GridPages[0]);
  switch (route) {
    case TCommandRoute::SourceTextCopy:
      fJobs->CopySourceText();
      break;
    case TCommandRoute::SourceTextShow:
      fJobs->ShowSourceText();
      break;
    case TCommandRoute::Own: HandleOwnCommand(number); break;
    case TCommandRoute::Grid: PostToCurrentGrid(number); break;
    case TCommandRoute::Common:
    case TCommandRoute::Nothing: break;
  }
}

// Both callbacks hold this window's pointer, so the target must not be used after the window is
// gone.
TTextPrintTarget REzuzOdeZadaz::TextPrintTarget() {
  return {.next_file = [this] { return GridServices().NextPrintFile(); },
          .printed = [this](const std::string& file, bool ok) {
            if (ok)
              GvOfficeStatusBar1.SetPanelText(kProgressPanel, u"Printed to " + platform::Utf8ToUtf16(file));
            else
              platform::FailedToSave(platform::Utf8ToUtf16(file));
          }};
}

// True means that the command has been dealt with, not that something was previewed: empty notes
// show nothing but still return true, which keeps the command from being routed on to a grid. On
// the other pages the answer is false and the routing goes on.
bool REzuzOdeZadaz::PreviewPageText() {
  if (GvOfficePager1.ActivePage() == &GvOfficePageNotes) {
    if (!MemoNotes.Text().empty())
      PrintPreviewText(Caption + u" - " + GvOfficePageNotes.Caption, MemoNotes.Text(), true, false, TextPrintTarget());
    return true;
  }
  if (OnSourceTextPage()) {
    GridServices().SourceText().Print();
    return true;
  }
  return false;
}

void REzuzOdeZadaz::HandleOwnCommand(int32_t number) {
  switch (number) {
    case kOpenCommand: OpenCommand(); break;
    case kNewCommand:
      fJobs->NewFile();
      break;
    case kYikesCommand:
      fJobs->Yikes();
      break;
    case kClearSetColumnCommand:
      if (HasDataAndCurrentGrid()) {
        fJobs->ClearSetColumn();
        RefreshWindow(false);
      }
      break;
    case kLastFileCommand:
      fJobs->LastFile();
      break;
    case kExportDatabaseCommand: ExportDatabaseCommand(); break;
    default: break;
  }
}

void REzuzOdeZadaz::OpenCommand() {
  // The question about a new instance is asked only when this window already holds data. Cancel
  // drops the command and Yes leaves this window's results alone; any other answer goes on to
  // replace them here, once CheckSaveModified agrees.
  if (fData != nullptr) {
    switch (platform::StartNewToolInstance()) {
      case platform::mrCancel: return;
      case platform::mrYes: fJobs->OpenInAnotherCopy(); return;
      default: break;
    }
  }
  // Results not saved (the user stopped, or the save failed) are never
  // replaced by the file being opened.
  if (CheckSaveModified(true) == platform::mrYes) fJobs->OpenDialogAndFile();
}

void REzuzOdeZadaz::ExportDatabaseCommand() {
  if (fData == nullptr || fData->KWDBList().Count() == 0) return;
  const std::optional<std::string> name = fJobs->AskExportFileName();
  // No name means there is no file to write, so the command ends without a message; a failed
  // export, by contrast, is reported.
  if (!name) return;
  if (fData->KWDBList().ExportAsText(*name))
    views::OfferToViewSavedFile(*name, u"");
  else
    platform::FailedToSave(platform::Utf8ToUtf16(*name));
}

// The message is posted rather than sent, so this returns without waiting for the grid, which acts
// once the message loop delivers it. The offset is added to the menu number, and the receiver has
// to allow for it. Without a current grid the command is dropped.
void REzuzOdeZadaz::PostToCurrentGrid(int32_t number) {
  if (views::TQMGvStringGrid* grid = ToolWindowList().CurrentGrid())
    platform::PostMessageW(grid->Handle(), platform::QM_GRID_COMMAND,
                           static_cast<uintptr_t>(number) + platform::kGridCommandOffset, 0);
}

// ---- Messages --------------------------------------------------------------------------

void REzuzOdeZadaz::InstallMessageHandlers() {
  // Unlike work requests and dropped files, controller codes are not refused while work runs. The
  // stop codes must get through at that moment to raise panic_mode.
  SetMessageHandler(platform::QM_CONTROLLER_REQUEST,
                    [this](platform::TMessage& m) { ActOnControllerCode(ControllerCodeOf(m.WParam)); });
  SetMessageHandler(platform::QM_WORK_REQUEST, [this](platform::TMessage& m) {
    if (platform::RefusedWhileWorking()) return;
    const platform::TWorkInProgress work;
    fJobs->WorkRequest(m);
  });
  SetMessageHandler(platform::QM_CLOSE_AFTER_WORK, [this](platform::TMessage&) { Close(); });
  SetMessageHandler(platform::QM_EDITOR_START_OVER, [this](platform::TMessage&) { GridServices().EditorStartOver(); });
  SetMessageHandler(platform::QM_BATCH_PROGRESS, [this](platform::TMessage& m) {
    // The panel shows LParam for every message, but the bar moves only for a numbered text. With
    // WParam 3 and LParam 120 the panel reads 120 and TextOfBatchRead gets 3; with WParam 0 and
    // LParam 120 only the panel changes.
    views::SetStatusBarPanelText(&GvOfficeStatusBar1, platform::Utf8ToUtf16(std::to_string(m.LParam)),
                                 kBatchProgressPanel);
    // After a text, WParam is its number; after a chunk it is 0, and so is
    // the first text's, which has moved no bar yet.
    if (m.WParam > 0) fJobs->TextOfBatchRead(static_cast<int32_t>(m.WParam));
  });
  SetMessageHandler(platform::QM_HELP_CONTEXT, [this](platform::TMessage& m) {
    fDataModule.HandleHelpRequest(static_cast<int32_t>(m.WParam));
  });
  SetMessageHandler(platform::QM_CHILD_REGISTERS, [this](platform::TMessage& m) {
    const auto tool = static_cast<int32_t>(platform::current_tool_var);
    platform::SetActiveMainToolWindow(tool, Handle());
    platform::SetActiveChildToolWindow(tool, m.LParam);
    // Only the low 16 bits of WParam are the request code: 0x10005 posts 5. The window handles are
    // recorded first, so they are in place when the request goes out.
    platform::PostRequestToController(static_cast<int32_t>(m.WParam & 0xFFFF));
  });
  SetMessageHandler(platform::QM_PASS_TO_CONTROLLER, [](platform::TMessage& m) {
    platform::PostRequestToController(m.WParam == 0 ? kPassedOnCode : kPassedOnWithValueCode);
  });
  SetMessageHandler(platform::WM_DROPFILES, [this](platform::TMessage& m) {
    const platform::TDropFiles* dropped = platform::DroppedFilesOf(m);
    // A message without files is dropped before the working check, so it cannot bring up a
    // refusal.
    if (dropped == nullptr || platform::RefusedWhileWorking()) return;
    const platform::TWorkInProgress work;
    fJobs->DroppedFiles(dropped->Files);
  });
}

void REzuzOdeZadaz::ActOnControllerCode(int32_t code) {
  const TControllerCode what = ControllerCodeAction(code);
  const auto tool = platform::current_tool_var;
  switch (what.action) {
    case TControllerAction::RefreshLogging:
      // The log state is read again before the file name, which is needed only while logging is
      // on. The code is passed on because RefreshSettings does more for kSettingsChangedCode than
      // for the others.
      platform::keeping_log = platform::GetLogging();
      if (platform::keeping_log) platform::SetLogFilename(platform::GetLogFilename());
      RefreshSettings(code);
      break;
    case TControllerAction::LoadList: LoadLemmaMatchStopList(ToolWindowList(), what.list); break;
    case TControllerAction::UnloadList:
      platform::ClearOne(tool, what.list);
      // A list number past the end of the loaded flags is still cleared above; only the flag is
      // skipped, as there is none to reset.
      if (what.list < static_cast<int32_t>(platform::Global_stopLemmaMatchLoaded.size()))
        platform::Global_stopLemmaMatchLoaded[static_cast<size_t>(what.list)] = false;
      break;
    // The grids' language change is handed this flag when it runs.
    case TControllerAction::LanguageAnswered: GridServices().CommonCommandState().ControllerAcknowledged = true; break;
    case TControllerAction::EndProgram: EndThroughClosePath(); break;
    case TControllerAction::StopAtEndOfFile:
      platform::panic_mode = 1;
      LogStopLevel("_QMStoppingAtEOF");
      break;
    case TControllerAction::StopAsap:
      platform::panic_mode = 2;
      LogStopLevel("_QMStoppingASAP");
      break;
    case TControllerAction::StopAndEnd:
      // Set before the close path, so that CloseQuery already runs at level 3. If the close is
      // refused, the level drops to 2.
      platform::panic_mode = 3;
      LogStopLevel("_QMPanicStopAt");
      // The user kept the results: the work still stops, the program stays.
      if (!EndThroughClosePath()) platform::panic_mode = 2;
      break;
    case TControllerAction::OpenTempFile: {
      platform::TQMStored_File_rec handed{platform::Utf16ToUtf8(platform::GetTempFilename())};
      if (handed.filename.empty() || !IsStoredFileRecForTool(handed, tool)) break;
      if (CheckSaveModified(true) != platform::mrYes) break;
      // Replaced only after both refusals above, so a declined file leaves StoredFile naming the
      // results still shown. It must be set before the opening, which is given only the type.
      StoredFile = handed;
      if (fJobs->OpenFileAndShow(handed.type)) Show();
      break;
    }
    case TControllerAction::ReReadChosenTexts:
      fJobs->ReadChosenTexts();
      break;
    case TControllerAction::None: break;
  }
}

// False means the close was refused and the window is still showing. True means the window is
// hidden and the application, if there is one, has been told to terminate; control still returns
// to the caller.
bool REzuzOdeZadaz::EndThroughClosePath() {
  if (!CloseQuery()) return false;
  Hide();
  if (auto* app = platform::Application()) app->Terminate();
  return true;
}

// Called by a grid's On_Match once the match list has been applied. A list matched again has its
// earlier choice overwritten, so the map holds the latest one.
void REzuzOdeZadaz::NoteListMatched(const views::TQMGvStringGrid& grid) {
  if (grid.CurrentQMList != nullptr) fMatchedWith[grid.CurrentQMList] = CurrentMatchChoice();
}

// A list with no noted match counts as not matched, as does a grid without a list, since
// NoteListMatched never stores a null key.
bool REzuzOdeZadaz::MatchedAsNowChosen(const views::TQMGvStringGrid& grid) const {
  const auto matched = fMatchedWith.find(grid.CurrentQMList);
  return matched != fMatchedWith.end() && matched->second == CurrentMatchChoice();
}

void REzuzOdeZadaz::RefreshSettings(int32_t code) {
  if (fDestroying) return;
  if (fJobs != nullptr) fJobs->RefreshTagTranslations();
  platform::textsett_rec32 text_settings;
  platform::GetTextSettings(text_settings);
  // The grid stays null while there is no data, and the steps below that use it test for that.
  views::TQMGvStringGrid* grid = fData != nullptr ? ToolWindowList().CurrentGrid() : nullptr;
  // The match goes over the list shown when the shared settings changed,
  // and on taking the focus when the list has not been matched as the
  // match is chosen now: matching it again unchanged would only repeat its
  // note and its question whether to remove the entries for good, each
  // time the window got the focus (and a question's closing gives it the
  // focus again).
  if (grid != nullptr && grid->On_Match && MatchListReady() &&
      (code == kSettingsChangedCode || !MatchedAsNowChosen(*grid)))
    grid->On_Match(*grid);
  if (views::TFormLangChange* form = GridServices().Dialogs().lang_change.get())
    form->SetCurrentLangTo(text_settings.LanguageName().substr(0, kLanguageNameChars));
  // The data takes in the new settings first, because the grid's language is then read back from
  // the data's own text settings.
  if (code == kSettingsChangedCode && fData != nullptr) {
    fData->UpdateSettingsFromTextbuf(code);
    fDataModule.SetAnyMenuItemsChecked();
    if (grid != nullptr) grid->SetLanguage(fData->TextSettings().LanguageBlock());
  }
  // From here on the steps run for every code, with or without data, so typefaces and colours
  // follow the settings even in an empty window.
  views::SetTypefacesOfAllForms(text_settings.Typeface());
  ReloadColoursAndTypefaces();
  RefreshGridStyle(ToolWindowList());
}

}  // namespace qm::app
