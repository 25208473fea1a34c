// The main window's making, its pages and what they show, and the save
// question before results go.
#include "app/main_window.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/common_commands.h"
#include "app/grid_window_services.h"
#include "app/list_grid_editing.h"
#include "app/list_window_files.h"
#include "app/list_window_life.h"
#include "app/main_window_grid_events.h"
#include "app/suite_link.h"
#include "datamodel/progress.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/named_messages.h"
#include "platform/rt/tables.h"
#include "platform/rt/utf.h"
#include "platform/rt/work_in_progress.h"
#include "platform/services/controller_link.h"
#include "platform/services/message_numbers.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/application.h"
#include "views/status_bar_panels.h"

namespace qm::app {

namespace {

using platform::list_type;
using views::TQMGvStringGrid;

constexpr int32_t kSourceTextTag = 27;
// Where the window says that a command waits for the work in progress.
constexpr uint8_t kBusyNoticePanel = 2;
constexpr int32_t kToolbarHeight = 32;
constexpr int32_t kStatusBarHeight = 24;
constexpr int32_t kKeyWordsListType = 1;
constexpr int32_t kDatabaseListType = 2;
constexpr int32_t kAssociatesListType = 15;
constexpr int32_t kFilenamesListType = 17;

std::vector<list_type> ListTypesOf(const datamodel::TListTypeSet& set) {
  std::vector<list_type> types;
  for (size_t t = 0; t < set.size(); ++t)
    if (set.test(t)) types.push_back(static_cast<list_type>(t));
  return types;
}

}  // namespace

REzuzOdeZadaz::REzuzOdeZadaz(TDataModuleQuillmark& dm, const TMainWindowJobsMaker& make_jobs)
    : GvOfficePager1(Create<platform::TPageControl>()),
      GvOfficePageSourceText(Create<platform::TTabSheet>()),
      SourceTextRichEdit1(Create<platform::TRichEdit>()),
      GvOfficePageNotes(Create<platform::TTabSheet>()),
      MemoNotes(Create<platform::TMemo>()),
      GvOfficeStatusBar1(Create<platform::TStatusBar>()),
      GvDockPanel1(Create<platform::TPanel>()),
      GvPanelToolname(Create<platform::TPanel>()),
      GridPopupMenu(Create<platform::TPopupMenu>()),
      NotesPopupMenu(Create<platform::TPopupMenu>()),
      PopupMenuLastFile(Create<platform::TPopupMenu>()),
      fDataModule(dm) {
  Name = "REzuzOdeZadaz";
  platform::global_own_HWnd = Handle();
  RegisterToolWindow();
  MakePages();
  views::SetupStatusBarPanels(GvOfficeStatusBar1, PixelsPerInch());
  datamodel::GlobalProgress().SetProgressStatusBar(&GvOfficeStatusBar1);
  Menu = &fDataModule.MainMenuDModule;
  ClearWindow();

  TToolWindowControls controls;
  controls.pager = &GvOfficePager1;
  controls.grid_menu = &GridPopupMenu;
  controls.notes_menu = &NotesPopupMenu;
  controls.main_toolbar = &GvDockPanel1;
  controls.data_module = &fDataModule;
  controls.command_handler = [this](int32_t n) { HandleMenuCommand(n); };
  controls.pixels_per_inch = PixelsPerInch();
  ToolbarButtons = SetUpToolWindows(ToolWindowList(), controls);
  fGridServices = std::make_unique<TGridWindowServices>(*this);

  StoredFile.type = list_type::NoList;
  InstallMessageHandlers();
  OnResize = [this] { LayOut(); };
  OnCloseQuery = [this](bool& CanClose) {
    if (platform::WorkInProgress()) {
      CanClose = false;
      CloseOnceWorkHasStopped();
      return;
    }
    CanClose = CheckSaveModified(true) == platform::mrYes;
  };
  fPreviousBusyNotice = platform::SetBusyNotice([this] {
    platform::SetStatusBarPanelText(&GvOfficeStatusBar1,
                                    u"Busy: this waits until the work in progress has ended or been stopped "
                                    u"(Stop, or Escape in the list).",
                                    kBusyNoticePanel);
  });
  OnShow = [this] { WaitForControllerWindow(16000); };
  OnActivate = [this] {
    ActivateMainForm(GridServices().CommonCommandState(), ToolWindowList(),
                     [this](int32_t code) { RefreshSettings(code); });
    ActivateVizorer();
  };
  GvOfficePager1.OnChange = [this] { PageChanged(); };
  InitialiseFromSettingsLibrary(*this);
  PlaceToolWindow(*this);
  ShowDataState();
  // Last: the jobs join themselves to the controls made above.
  fJobs = make_jobs(*this);
  if (fJobs == nullptr) throw std::logic_error("the main window was made without its jobs");
  // The menu answers before any list is open too (New, Open, Exit).
  SetUpMenus(nullptr);
}

REzuzOdeZadaz::~REzuzOdeZadaz() {
  fDestroying = true;
  LogToolClosing(GridServices().CommonCommandState());
  platform::SetBusyNotice(std::move(fPreviousBusyNotice));
  // A close it waited to make goes with it.
  platform::WhenWorkHasEnded(nullptr);
  ClearData(true);
  ToolWindowList().Clear();
  if (datamodel::GlobalProgress().ProgressStatusBar == &GvOfficeStatusBar1)
    datamodel::GlobalProgress().SetProgressStatusBar(nullptr);
  if (platform::global_own_HWnd == Handle()) platform::global_own_HWnd = 0;
}

platform::TTabSheet& REzuzOdeZadaz::AddPage(const std::string& name, const std::u16string& caption) {
  auto& page = Create<platform::TTabSheet>();
  page.Name = name;
  page.Caption = caption;
  page.SetPageControl(&GvOfficePager1);
  return page;
}

void REzuzOdeZadaz::MakePages() {
  GvOfficePager1.Name = "GvOfficePager1";
  GvOfficePager1.SetParent(this);
  for (size_t i = 0; i < kGridPages.size(); ++i) {
    GridPages[i] = &AddPage(kGridPages[i].page_name, kGridPages[i].caption);
    auto& grid = Create<TQMGvStringGrid>();
    grid.Name = kGridPages[i].grid_name;
    grid.SetParent(GridPages[i]);
    GridPages[i]->HelpContext = kGridPages[i].help_context;
    grid.HelpContext = kGridPages[i].help_context;
    Grids[i] = &grid;
  }
  GvOfficePageSourceText.Name = "GvOfficePageSourceText";
  GvOfficePageSourceText.Caption = u"source text";
  GvOfficePageSourceText.Tag = kSourceTextTag;
  GvOfficePageSourceText.SetPageControl(&GvOfficePager1);
  SourceTextRichEdit1.SetParent(&GvOfficePageSourceText);
  GvOfficePageSourceText.HelpContext = kSourceTextPageHelpContext;
  GvOfficePageNotes.Name = "GvOfficePageNotes";
  GvOfficePageNotes.Caption = u"notes";
  GvOfficePageNotes.Tag = kMemoListType;
  GvOfficePageNotes.SetPageControl(&GvOfficePager1);
  MemoNotes.Name = "MemoNotes";
  MemoNotes.Tag = kMemoListType;
  MemoNotes.SetParent(&GvOfficePageNotes);
  GvOfficePageNotes.HelpContext = kNotesPageHelpContext;

  GvDockPanel1.SetParent(this);
  GvDockPanel1.HelpContext = kToolbarHelpContext;
  GvOfficeStatusBar1.Name = "GvOfficeStatusBar1";
  GvOfficeStatusBar1.SetParent(this);
  GvOfficeStatusBar1.HelpContext = kStatusBarHelpContext;
  HelpContext = kQuillmarkHelpContext;
  GvPanelToolname.Caption = platform::Tool_Name(platform::current_tool_var);
  GvPanelToolname.Font.Size = 28;
  GvPanelToolname.SetParent(this);
  platform::TMenuItem& last_file = PopupMenuLastFile.Items().Add(u"Last file", kLastFileCommand);
  last_file.OnClick = [this] { HandleMenuCommand(kLastFileCommand); };
  // The item names the file it opens, as the settings know it now.
  PopupMenuLastFile.OnPopup = [&last_file] {
    const std::u16string caption = LastFileMenuCaption(platform::current_tool_var);
    if (!caption.empty()) last_file.Caption = caption;
  };
}

void REzuzOdeZadaz::LayOut() {
  const int32_t w = Width();
  const int32_t h = Height();
  // The tool bar at the top and the status bar at the bottom, when they
  // show; the pages fill the rest.
  const int32_t top = GvDockPanel1.Visible ? kToolbarHeight : 0;
  const int32_t bottom = GvOfficeStatusBar1.Visible ? kStatusBarHeight : 0;
  GvDockPanel1.SetBounds(0, 0, w, kToolbarHeight);
  GvOfficeStatusBar1.SetBounds(0, h - kStatusBarHeight, w, kStatusBarHeight);
  const int32_t body = std::max(0, h - top - bottom);
  GvOfficePager1.SetBounds(0, top, w, body);
  GvPanelToolname.SetBounds(0, top, w, body);
  for (int i = 0; i < GvOfficePager1.PageCount(); ++i) {
    platform::TTabSheet& page = GvOfficePager1.Pages(i);
    for (int c = 0; c < page.ControlCount(); ++c) page.Controls(c).SetBounds(0, 0, page.Width(), page.Height());
  }
}

void REzuzOdeZadaz::ShowDataState() {
  // A right click where no control has a menu of its own offers the help
  // of the control under it.
  TDataStateControls controls{*this,
                              PopupMenuLastFile,
                              GridServices().SourceText().PopupMenuSourceText,
                              NotesPopupMenu,
                              GvPanelToolname,
                              GvOfficeStatusBar1,
                              GvOfficePager1,
                              GvDockPanel1,
                              [this](platform::TControl& form) { fDataModule.SetContextMenuHelp(form); }};
  const views::TQMGvStringGrid* grid = fData != nullptr ? ToolWindowList().CurrentGrid() : nullptr;
  const uint8_t mode = grid != nullptr ? static_cast<uint8_t>(grid->KeyPressMode()) : CurrentTypingMode();
  app::ShowDataState(controls, fData != nullptr, GridServices().CommonCommandState(), ToolWindowList(), mode);
  LayOut();
}

TQMGvStringGrid* REzuzOdeZadaz::GridForListType(int32_t t) const {
  for (size_t i = 0; i < kGridPages.size(); ++i)
    if (kGridPages[i].list_type == t) return Grids[i];
  return nullptr;
}

platform::TTabSheet* REzuzOdeZadaz::PageForListType(int32_t t) const {
  for (size_t i = 0; i < kGridPages.size(); ++i)
    if (kGridPages[i].list_type == t) return GridPages[i];
  return nullptr;
}

void REzuzOdeZadaz::SetData(std::unique_ptr<keywords::T_WholeKeywordsHolder> data) {
  ClearData(false);
  fData = std::move(data);
  const bool database = fData != nullptr && fData->ThisList() == list_type::KeyWordsDatabase;
  SetDialogsForListType(database ? kDatabaseListType : kKeyWordsListType);
  RefreshWindow(true);
  if (!database) ShowSourceTextOfResults(*this);
}

void REzuzOdeZadaz::SetDialogsForListType(int32_t t) {
  fJobs->PrepareOpenDialogs(static_cast<list_type>(t));
  ShowPageForListType(t);
}

// ---- Clearing ------------------------------------------------------------------

void REzuzOdeZadaz::ClearWindow() {
  ResetBaseDataSetType();
  for (size_t i = 0; i < kGridPages.size(); ++i) {
    const int32_t t = kGridPages[i].list_type;
    GridPages[i]->TabVisible = t != kDatabaseListType && t != kAssociatesListType;
    Grids[i]->MatchGridToListType(static_cast<list_type>(t), kGridPages[i].kind_of_display, nullptr);
  }
  GvOfficePageSourceText.TabVisible = true;
  GvOfficePageNotes.TabVisible = true;
  ShowPageForListType(kKeyWordsListType);
}

void REzuzOdeZadaz::ClearData(bool reset_stored_file) {
  if (fData != nullptr) {
    if (platform::keeping_log) platform::AddToLogFile(u"Closing " + platform::Tool_Name(platform::current_tool_var) + u" data");
    for (int32_t i = 1; i < ToolWindowList().Count(); ++i) ToolWindowList().SetList(i, nullptr);
    // The notes saved were those of the data gone: other notes ask for a
    // file of their own.
    for (int32_t i = 0; i < ToolWindowList().Count(); ++i) ToolWindowList().SetFilename(i, u"");
    fData.reset();
    fMatchedWith.clear();
    SourceTextRichEdit1.Clear();
    // The counts, rows and last news (a file written, a picture made) the
    // status bar told were of the data gone.
    for (int32_t panel = 0; panel <= kProgressPanel + 1; ++panel) GvOfficeStatusBar1.SetPanelText(panel, u"");
  }
  if (reset_stored_file) {
    StoredFile.Clear();
    if (!fDestroying) Caption = platform::Tool_Name(platform::current_tool_var);
  }
}

// ---- Pages -----------------------------------------------------------------------

void REzuzOdeZadaz::ShowPageForListType(int32_t t) {
  if (t != kKeyWordsListType && t != kDatabaseListType && t != kAssociatesListType) return;
  const bool key_words = t == kKeyWordsListType;
  for (size_t i = 0; i < kGridPages.size(); ++i) {
    const int32_t page_type = kGridPages[i].list_type;
    if (page_type == kFilenamesListType) continue;
    GridPages[i]->TabVisible =
        (page_type == kDatabaseListType || page_type == kAssociatesListType) ? !key_words : key_words;
  }
  GvOfficePageSourceText.TabVisible = key_words;
  GvOfficePager1.SetActivePage(PageForListType(t));
  ToolWindowList().SetCurrentPageTab(GvOfficePager1.ActivePageIndex() + 1);
}

bool REzuzOdeZadaz::OnSourceTextPage() const { return GvOfficePager1.ActivePage() == &GvOfficePageSourceText; }

int32_t REzuzOdeZadaz::PageHelpContext() const {
  const platform::TTabSheet* page = GvOfficePager1.ActivePage();
  if (page == &GvOfficePageSourceText) return kSourceTextPageHelpContext;
  if (page == &GvOfficePageNotes) return kNotesPageHelpContext;
  for (size_t i = 0; i < kGridPages.size(); ++i)
    if (GridPages[i] == page) return kGridPages[i].help_context;
  return kQuillmarkHelpContext;
}

void REzuzOdeZadaz::BindListsToPages() {
  if (fData == nullptr) return;
  TToolWindowList& pages = ToolWindowList();
  keywords::TKWDBList& database = fData->KWDBList();
  const bool has_database = database.Count() > 0;
  for (int32_t i = 1; i < pages.Count(); ++i) {
    datamodel::TQMBaseDataClass* list = nullptr;
    switch (pages.GetListType(i) & 0x7F) {
      case 1: list = fData->KWs(); break;
      case 2: list = &database; break;
      case 11: list = &fData->KWPlots(); break;
      case 18: list = &fData->KWLinks(); break;
      case 24: list = &fData->ClusterList(); break;
      case 15: list = has_database ? &database.Associates() : nullptr; break;
      case 16: list = has_database ? &database.ClumpsList() : nullptr; break;
      case 19: list = has_database ? database.StatsFileList() : nullptr; break;
      case 17: {
        const bool database_tab = PageForListType(kDatabaseListType)->TabVisible;
        if (database_tab && has_database)
          fData->SetQMBaseFilenames(database.StatsFileList());
        else
          fData->SetQMBaseFilenames(fData->KWs() != nullptr ? &fData->KWs()->Stats() : nullptr);
        list = fData->QMBaseFilenames();
        break;
      }
      default: continue;
    }
    if (list != nullptr) pages.SetList(i, list);
  }
}

bool REzuzOdeZadaz::HasDataAndCurrentGrid() const {
  return fData != nullptr && ToolWindowList().CurrentGrid() != nullptr;
}

void REzuzOdeZadaz::SetUpMenus(const TQMGvStringGrid* grid) {
  const auto handler = [this](int32_t n) { HandleMenuCommand(n); };
  if (grid == nullptr)
    fDataModule.SetUpMenusForList(kNoListType, kNoDisplayKind, false, false, handler);
  else
    fDataModule.SetUpMenusForList(static_cast<int32_t>(grid->CurrentListType()), grid->KindOfDisplay(),
                                  grid->GridDataHasIndex(), false, handler);
}

void REzuzOdeZadaz::RefreshWindow(bool after_new_data) {
  ShowDataState();
  if (fData != nullptr) datamodel::GlobalProgress().Hide();
  if (after_new_data || page_has_changed) {
    views::SetCurrentComponentStyleFromSetting(platform::GetGvOfficeStyleNum());
    ClearPageGrid(ToolWindowList(), GvOfficePager1.ActivePageIndex(), fData != nullptr);
  }
  BindListsToPages();
  if (fData != nullptr) ToolWindowList().SetCurrentPageTab(GvOfficePager1.ActivePageIndex() + 1);
  TQMGvStringGrid* grid = fData != nullptr ? ToolWindowList().CurrentGrid() : nullptr;
  if (grid != nullptr) {
    // The grid sorts, searches and cases its words by the language the
    // results were made in, which a file opened may not share with the
    // settings of the moment.
    grid->SetLanguage(fData->TextSettings().LanguageBlock());
    if (after_new_data) {
      grid->Filename = platform::Utf8ToUtf16(StoredFile.filename);
      grid->SetupHeaderOriginalColumns();
      MemoNotes.SetText(fData->MainNotes().Text());
      MemoNotes.Modified = false;
      grid->ShowTotalEntriesandSetRowAndColTo1();
      SetUpMenus(grid);
    }
    // A page without a list of its own (the source text, the notes) works
    // on the key words' grid as the user left it: only a grid turned to was
    // put aside, and only it goes back where the user last stood on it.
    const bool grid_turned_to = grid->Parent() == GvOfficePager1.ActivePage();
    if (page_has_changed) {
      if (!after_new_data) SetUpMenus(grid);
      if (grid_turned_to) grid->RestoreCurrentPositions();
      grid->SetColumn1Width();
    }
    // The entries and row on the status bar are the page's own (the
    // source-text and notes pages tell their own things there).
    if ((after_new_data || page_has_changed) && grid_turned_to) grid->ReportCurrentCell();
    platform::Global_Busy_Dont_Show_Data = false;
  } else {
    SetUpMenus(nullptr);
  }
  ShowLemmaButtons(ToolbarButtons, grid != nullptr ? static_cast<int32_t>(grid->CurrentListType()) : kNoListType);
  page_has_changed = false;
}

void REzuzOdeZadaz::AddLaterNote(const std::u16string& line) {
  if (fData == nullptr) return;
  fData->MainNotes().SetText(MemoNotes.Text());
  fData->AddOneLaterNote(line);
  MemoNotes.SetText(fData->MainNotes().Text());
  MemoNotes.Modified = true;
}

std::u16string REzuzOdeZadaz::ResultsName() const {
  if (!StoredFile.filename.empty()) return platform::Utf8ToUtf16(StoredFile.filename);
  if (!Caption.empty() && Caption != platform::Tool_Name(platform::current_tool_var)) return Caption;
  return u"the results in this window";
}

void REzuzOdeZadaz::PageChanged() {
  NotePageTurned();
  if (fData == nullptr || fJobs == nullptr) return;
  // What the page lacks is computed when the user turns to it again.
  if (platform::RefusedWhileWorking()) return;
  const platform::TWorkInProgress work;
  ShowPageTurnedTo();
}

void REzuzOdeZadaz::TurnToPage(platform::TTabSheet& page) {
  if (GvOfficePager1.ActivePage() == &page || !GvOfficePager1.SetActivePage(&page)) return;
  NotePageTurned();
  if (fData == nullptr || fJobs == nullptr) return;
  ShowPageTurnedTo();
}

void REzuzOdeZadaz::ShowPageTurnedTo() {
  RefreshWindow(fJobs->ComputeForNewPage());
  // Told once the page shows its list: a box over a blank page, with the
  // work's per cents still on the status bar, looked like work not ended.
  fJobs->TellWhatTheNewPageLeftOut();
}

void REzuzOdeZadaz::NotePageTurned() {
  page_has_changed = true;
  ToolWindowList().SetCurrentPageTab(GvOfficePager1.ActivePageIndex() + 1);
  // "<" and ">" step through the hits of the plot shown, and through the
  // key words of the source text.
  views::ShowStatusBarArrowButtons(GvOfficeStatusBar1,
                                   fData != nullptr && GvOfficePager1.ActivePage() == PageForListType(11));
  if (fGridServices == nullptr || !OnSourceTextPage()) return;
  GridServices().SourceText().ShowPosition();
  // Its keys (Ctrl+N, Ctrl+P) step at once, without a click in the text.
  SourceTextRichEdit1.SetFocus();
}

// Closing while work runs would end the program under it, and what the
// work makes would be thrown away unasked: the work is asked to stop at
// the end of the text it is on (what is done so far stays), and the window
// closes, with the save question as always, once it has stopped. A message
// box would stand inside the work, which yields to the loop that shows it,
// and hold the work up until answered, however short it was (a preview's
// page drawn).
void REzuzOdeZadaz::CloseOnceWorkHasStopped() {
  platform::AskWorkToStop(1);
  platform::SetStatusBarPanelText(&GvOfficeStatusBar1,
                                  u"Closing once the work in progress has stopped (at the end of the current "
                                  u"text).",
                                  kBusyNoticePanel);
  platform::WhenWorkHasEnded(
      [window = Handle()] { platform::PostMessageW(window, platform::QM_CLOSE_AFTER_WORK, 0, 0); });
}

// ---- The save question -----------------------------------------------------------

platform::TModalResult REzuzOdeZadaz::CheckSaveModified(bool no_clear) {
  datamodel::TListTypeSet modified;
  if (fData != nullptr) {
    modified = fData->GetModifiedLists();
    if (MemoNotes.Modified) modified.set(kMemoListType);
  }
  platform::TModalResult result = platform::mrYes;
  if (modified.any() && platform::GetAskWhetherToSaveModifiedData()) {
    switch (platform::DoYouWantToSave(ResultsName(), ListTypesOf(modified))) {
      case platform::mrCancel: result = platform::mrCancel; break;
      case platform::mrYes: {
        result = fJobs->SaveResults() ? platform::mrYes : platform::mrNo;
        break;
      }
      default: result = platform::mrYes; break;
    }
  }
  if (result == platform::mrYes && !no_clear && !fDestroying) ClearWindow();
  return result;
}

void REzuzOdeZadaz::CloseData() {
  if (CheckSaveModified(false) == platform::mrYes) ClearData(true);
  // The menus and buttons of the lists gone would stay, doing nothing.
  if (fData == nullptr)
    RefreshWindow(false);
  else
    ShowDataState();
}

// ---- Showing -------------------------------------------------------------------------

bool REzuzOdeZadaz::WaitForControllerWindow(int64_t timeout_ms) {
  if (platform::GetShellWnd() != 0) return true;
  if (!ControllerExpected) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (platform::GetShellWnd() == 0 && std::chrono::steady_clock::now() < deadline) {
    if (auto* app = platform::Application()) {
      app->Messages().WaitForMessage(100);
      app->ProcessMessages();
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  return platform::GetShellWnd() != 0;
}

}  // namespace qm::app
