// The main window's grid services: made with the window, installed on
// every grid page at once.
#include "app/grid_window_services.h"

#include <cstdlib>
#include <filesystem>

#include "app/command_routes.h"
#include "app/grid_pointer.h"
#include "app/grid_views.h"
#include "app/list_grid_editing.h"
#include "app/list_window_life.h"
#include "app/main_window.h"
#include "app/main_window_grid_events.h"
#include "app/main_window_unwired_commands.h"
#include "app/suite_link.h"
#include "app/set_column_editing.h"
#include "app/tool_pages.h"
#include "app/typed_search.h"
#include "platform/rt/division_crash.h"
#include "platform/rt/files.h"
#include "platform/rt/messages.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/toolhub.h"
#include "platform/ui/print_dialog.h"
#include "platform/window/clipboard.h"
#include "platform/window/keys.h"
#include "platform/window/screen.h"
#include "views/grid_output_actions.h"
#include "views/grid_printing.h"
#include "views/prepare_form_controls.h"
#include "views/print_preview_form.h"
#include "views/status_bar_panels.h"

namespace qm::app {

namespace {

constexpr int32_t kRowsAboveTypedFind = 10;

// The file names' kind of display, whose typed search has a case of its
// own, and the key words', whose type-in box may edit the current row.
constexpr views::grid_alternatives kFileNamesKind = 9;
constexpr views::grid_alternatives kKeyWordsKind = 11;

views::TQMPrinter_rec SharedPrintInfo() {
  views::TQMPrinter_rec rec;
  platform::GetPrinterInfo(rec);
  // Settings never fetched for a grid describe no page: the defaults do.
  if (rec.Fetched() == 0 || rec.UnitsPerInch() <= 0 || rec.PageRect(2) <= 0 || rec.PageRect(3) <= 0)
    rec = views::DefaultPrinterRec();
  return rec;
}

// Every grid prints with the window's one printer information, read from
// the suite's settings when the window is made; a change the preview makes
// goes back to the settings.
void SetGridPrinterEvents(views::TOutputActionDetails& details, views::TQMPrinter_rec& print_info) {
  details.print_info = &print_info;
  details.print_info_changed = [](const views::TQMPrinter_rec& rec) { platform::SetPrinterInfo(rec); };
  // Where the user left the preview window, for the next run too.
  views::TQMFormPrintPreview::KeepPlaceIn(platform::GetUserReadWriteFolder() + "/print preview.ini");
}

}  // namespace

std::string PrintOutputFolder() {
  const char* out = std::getenv("QM_OUT");
  if (out != nullptr && *out != '\0') {
    std::error_code ignored;
    std::filesystem::create_directories(out, ignored);
    return out;
  }
  return platform::PrivateTempFolder();
}

TGridWindowServices::TGridWindowServices(REzuzOdeZadaz& window)
    : ElComboBoxTyping(window.Create<platform::TComboBox>()),
      GvOfficeCheckBoxCaseSensitiveSearch(window.Create<platform::TCheckBox>()),
      StatusBarPopupMenu(window.Create<platform::TPopupMenu>()),
      fWindow(window),
      fPrintInfo(SharedPrintInfo()),
      fDialogs(std::make_unique<TGridDialogs>()),
      fSourceText(window) {
  fDialogs->text_print_target = window.TextPrintTarget();
  for (const auto& [caption, mode] : {std::pair{u"Find", 0}, {u"Set", 1}, {u"Edit", 2}}) {
    StatusBarPopupMenu.Items().Add(caption, mode).OnClick = [this, mode = mode] {
      if (views::TQMGvStringGrid* grid = CurrentGrid()) grid->SetKeyPressMode(static_cast<views::TKeyPressMode>(mode));
    };
  }
  window.GvOfficeStatusBar1.PopupMenu = &StatusBarPopupMenu;
  window.GvOfficeStatusBar1.OnDblClick = [this] {
    if (fWindow.OnSourceTextPage()) fSourceText.OfferToStopLoading();
  };
  window.GvOfficeStatusBar1.OnPanelClick = [this](platform::TStatusPanel& panel, int32_t index) {
    if (!panel.IsButton || (index != views::pnlPreviousArrow && index != views::pnlNextArrow)) return;
    if (fWindow.OnSourceTextPage())
      fSourceText.GotoNextKW(index == views::pnlPreviousArrow);
    else
      StepToPlotHit(fWindow, index == views::pnlPreviousArrow ? -1 : +1);
  };
  ElComboBoxTyping.Name = "ElComboBoxTyping";
  ElComboBoxTyping.SetParent(&window.GvDockPanel1);
  ElComboBoxTyping.SetBounds(4, 4, 200, 24);
  ElComboBoxTyping.OnChange = [this] { EditTypingChange(); };
  ElComboBoxTyping.OnKeyDown = [this](uint16_t& key, platform::TShiftState) { EditTypingKeyDown(key); };
  GvOfficeCheckBoxCaseSensitiveSearch.Name = "GvOfficeCheckBoxCaseSensitiveSearch";
  GvOfficeCheckBoxCaseSensitiveSearch.Caption = u"case-sensitive search";
  GvOfficeCheckBoxCaseSensitiveSearch.SetParent(&window.GvDockPanel1);
  GvOfficeCheckBoxCaseSensitiveSearch.SetBounds(210, 4, 160, 24);
  views::PrepareFormControls(window);
  // A user who never chose a key-press mode types to find, not to edit.
  if (!platform::GetMenuItemChecked(kTypeInModeItem) && !platform::GetMenuItemChecked(kTypeInModeItem + 1) &&
      !platform::GetMenuItemChecked(kTypeInModeItem + 2))
    platform::SetMenuItemChecked(kTypeInModeItem, true);
  for (views::TQMGvStringGrid* grid : window.Grids)
    if (grid != nullptr) InstallOnGrid(*grid);
}

TGridWindowServices::~TGridWindowServices() {
  // The grids may outlive this object by a moment: they ask nothing more.
  for (views::TQMGvStringGrid* grid : fWindow.Grids) {
    if (grid == nullptr) continue;
    static_cast<views::TQMGridOwnerEvents&>(*grid) = {};
    grid->OutputActions = {};
    grid->On_StatusbarMessage = {};
    grid->On_DataTweak = {};
    grid->On_KeyPressModeChanged = {};
    grid->On_MarkOrUnmark = {};
    grid->OnMouseMove = {};
    grid->TypeInBox = nullptr;
  }
}

void TGridWindowServices::InstallOnGrid(views::TQMGvStringGrid& grid) {
  grid.TypeInBox = &ElComboBoxTyping;
  grid.SetKeyPressMode(static_cast<views::TKeyPressMode>(CurrentTypingMode()));
  SetGridEvents(*this, grid);

  views::TOutputActionDetails details;
  details.save_as.GetInitialSaveAsFolder = [](views::TQMGvStringGrid&) {
    return platform::GetDefaultFolder(static_cast<int32_t>(platform::current_tool_var));
  };
  details.save_as.SetSaveAsCharacters = [](views::TQMGvStringGrid&, int32_t n) {
    platform::SetConcSaveRecCharactersForTextOnly(n);
  };
  details.workbook = [this](views::TQMGvStringGrid& g) {
    views::TWorkbookExportDetails workbook;
    workbook.title = views::ExpandPageNumber(fPrintInfo.HeaderText(), 0, 0);
    workbook.plot_divisions = g.RulerAndPlotFeatures.divisions;
    return workbook;
  };
  details.clipboard = &platform::Clipboard();
  // The key-word list's copies follow the choices of the clipboard-format
  // dialog, which reads and keeps the suite's clipboard settings.
  details.clipboard_chooser = [this](views::TQMGvStringGrid& g, views::TQMClipboardSettings& settings) {
    if (g.CurrentListType() != platform::list_type::KeyWords) return;
    if (!fDialogs->clipboard_chooser)
      fDialogs->clipboard_chooser = std::make_unique<views::TFormChooseClipboardFormat>();
    if (fDialogs->clipboard_chooser->cl().AsksForSomething()) settings = fDialogs->clipboard_chooser->cl();
  };
  SetGridPrinterEvents(details, fPrintInfo);
  details.printer = &fPrinter;
  // On a screen the desktop's print dialog asks; without one, the PDF file.
  details.print_dialog = [this](views::TPrintDialogRequest& request, platform::TPrinter& printer) {
    if (const platform::TScreenPrintDialog& screen = platform::ScreenPrintDialog()) return screen(request, printer);
    return AskPrintFile(request, printer);
  };
  views::InstallStandardOutputActions(grid, std::move(details));
}

void TGridWindowServices::TellEditorOpening(const std::u16string& text) {
  // Without results the layout hides the bar: it shows for what is told.
  if (fWindow.Data() == nullptr && !fWindow.GvOfficeStatusBar1.Visible) {
    fWindow.GvOfficeStatusBar1.Visible = true;
    fWindow.LayOut();
  }
  fWindow.GvOfficeStatusBar1.SetPanelText(kProgressPanel, text);
  fEditorOpening = text;
}

void TGridWindowServices::EditorStartOver() {
  // Whatever the bar says since is left alone.
  const bool still_said =
      !fEditorOpening.empty() && fWindow.GvOfficeStatusBar1.PanelText(kProgressPanel) == fEditorOpening;
  fEditorOpening.clear();
  if (!still_said) return;
  fWindow.GvOfficeStatusBar1.SetPanelText(kProgressPanel, u"");
  if (fWindow.Data() == nullptr) fWindow.ShowDataState();
}

// The printer writes PDF files: the user is told which file the pages go
// to and may cancel.
std::string TGridWindowServices::NextPrintFile() {
  return PrintOutputFolder() + "/print-" + std::to_string(++fPrintJobs) + ".pdf";
}

bool TGridWindowServices::AskPrintFile(views::TPrintDialogRequest& request, platform::TPrinter& printer) {
  const std::string file = NextPrintFile();
  platform::TMessageRequest question;
  question.caption = request.title;
  question.text = request.title + u"\nThe pages are printed to " + platform::Utf8ToUtf16(file) + u".";
  question.kind = platform::TMessageKind::Confirmation;
  question.buttons = platform::TMessageButtons::OkCancel;
  question.default_answer = platform::mrOk;
  question.resource_id = "_QMAllPagesEqualsNPagesToPrint";
  if (platform::AskUser(question) != platform::mrOk) return false;
  request.range = views::TPrintRange::AllPages;
  printer.SetFileName(file);
  fLastPrintFile = file;
  fWindow.GvOfficeStatusBar1.SetPanelText(kProgressPanel, u"Printed to " + platform::Utf8ToUtf16(file));
  return true;
}

views::TQMGvStringGrid* TGridWindowServices::CurrentGrid() const {
  if (fWindow.Data() == nullptr) return nullptr;
  // The program may have turned the page quietly (without the pager's
  // change event): the page shown decides.
  ToolWindowList().SetCurrentPageTab(fWindow.GvOfficePager1.ActivePageIndex() + 1);
  return ToolWindowList().CurrentGrid();
}

TCommonCommandWindow TGridWindowServices::CommonCommandWindow() {
  TCommonCommandWindow common;
  common.OnOpen = [this] { fWindow.HandleMenuCommand(kOpenCommand); };
  common.OnClose = [this] { fWindow.CloseData(); };
  common.MainFormIsActive = [this] {
    const platform::TForm* active = platform::Screen().ActiveForm();
    return active == nullptr || active == &fWindow;
  };
  common.DataLoaded = fWindow.Data() != nullptr;
  common.CurrentGrid = CurrentGrid();
  common.Pages = &ToolWindowList();
  common.ActivePageIndex = fWindow.GvOfficePager1.ActivePageIndex();
  common.TellOnStatusBar = [this](const std::u16string& text) { TellEditorOpening(text); };
  common.SetToolbarAndStatusBar = [this] {
    const views::TQMGvStringGrid* grid = CurrentGrid();
    SetToolbarAndStatusBar(fWindow.GvDockPanel1, fWindow.GvOfficeStatusBar1, ToolWindowList(),
                           grid != nullptr ? static_cast<uint8_t>(grid->KeyPressMode()) : CurrentTypingMode());
    fWindow.LayOut();
  };
  common.TileAlone = [this] {
    FillWorkArea(fWindow);
    fWindow.GvOfficeStatusBar1.SetPanelText(kProgressPanel, kTiledAlone);
  };
  common.DataModule = &fWindow.DataModule();
  common.HelpContext = fWindow.PageHelpContext();
  common.CauseACrash = platform::CauseADivisionCrash;
  return common;
}

bool TGridWindowServices::ToolbarShowing() const { return fWindow.GvDockPanel1.Visible; }

void TGridWindowServices::ShowOrHideToolbar(bool showing) {
  fWindow.GvDockPanel1.Visible = showing;
  fWindow.LayOut();
}

void TGridWindowServices::EditTypingChange() {
  views::TQMGvStringGrid* grid = CurrentGrid();
  const std::u16string text = ElComboBoxTyping.Text();
  if (grid == nullptr || text.empty() || grid->CurrentQMList == nullptr) return;
  int32_t found = -1;
  if (grid->KeyPressMode() == views::TKeyPressMode::typing_in) {
    // The file names are found as the check box's case says; every other
    // page's rows by their words (key words, clusters, associates).
    found = grid->KindOfDisplay() == kFileNamesKind
                ? TypedSearchStats(grid->CurrentQMList, GvOfficeCheckBoxCaseSensitiveSearch.Checked(), text, true)
                : TypedSearch(grid->CurrentQMList, text);
  } else if (grid->KeyPressMode() == views::TKeyPressMode::edit_data && grid->KindOfDisplay() == kKeyWordsKind) {
    StoreTypedValue(*grid, text);
    return;
  }
  if (found < 0) return;
  const int32_t row = grid->RowOfEntry(found);
  if (row > kRowsAboveTypedFind + 1) grid->SetTopRow(row - kRowsAboveTypedFind);
  grid->SetRow(std::min(row, grid->RowCount() - 1));
  grid->InvalidateGrid();
}

void TGridWindowServices::EditTypingKeyDown(uint16_t key) {
  if (key != platform::VK_RETURN) return;
  if (ToolbarShowing() && !platform::GetMenuItemChecked(kMainToolbarItem)) ShowOrHideToolbar(false);
  if (views::TQMGvStringGrid* grid = CurrentGrid(); grid != nullptr && grid->Visible) grid->SetFocus();
}

void TGridWindowServices::ClearSetColumnOfCurrentGrid() {
  if (views::TQMGvStringGrid* grid = CurrentGrid()) {
    if (!ClearSetColumn(*grid)) return SayOnStatusBarAndInMessage(fWindow, kSetColumnEmpty);
    fWindow.RefreshWindow(false);
  }
}

void TGridWindowServices::ShowSourceTextOfKeyWords() {
  views::TQMGvStringGrid* grid = fWindow.GridForListType(static_cast<int32_t>(platform::list_type::KeyWords));
  if (grid != nullptr && grid->On_SourceTexts) grid->On_SourceTexts(*grid, grid->Selection());
}

void TGridWindowServices::CopySourceText() { fSourceText.Copy(); }

}  // namespace qm::app
