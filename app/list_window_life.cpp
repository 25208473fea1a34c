// The life of a list window beside its commands.
#include "app/list_window_life.h"

#include "platform/rt/globals.h"
#include "platform/services/controller_link.h"
#include "platform/rt/log.h"
#include "platform/rt/format.h"
#include "platform/rt/resources.h"
#include "platform/rt/tables.h"
#include "platform/toolhub/shared_colours.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/screen.h"
#include "views/status_bar_panels.h"
#include "views/stylable_form.h"

namespace qm::app {

namespace {

// Carries a list window through its changes of state: becoming active, gaining or losing data,
// having a page's grid emptied, and closing. Two flags link the steps: Closing, set by
// LogToolClosing, makes ActivateMainForm do nothing until ShowDataState reports data again, and
// fHasData, set by ShowDataState or ClearPageGrid, decides whether the toolbar may show.
// Activation takes the component style from the settings, and RefreshGridStyle brings the current
// grid to it.
constexpr int32_t kPaddingMenuItem = 87;
constexpr int32_t kToolbarHelp = 1300;
constexpr int32_t kStatusBarHelp = 4380;
constexpr int32_t kNotesPageTag = 26;
constexpr int32_t kSourceTextPageTag = 27;
// The controller's code for a tool window that shows no data.
constexpr int32_t kNoDataCode = 4600;
constexpr views::TGvStyle kStyleCount = 24;

void Log(const std::u16string& text) {
  if (platform::keeping_log) platform::AddToLogFile(text, true);
}

}  // namespace

// Styles count from 0 but are shown from 1: style 0 reads "style 1", 23 reads "style 24", and 24
// or more reads "no style".
std::u16string StyleName(views::TGvStyle style) {
  return style < kStyleCount ? u"style " + platform::IntToDecStr(style + 1) : u"no style";
}

void ActivateMainForm(const TCommonCommandState& state, TToolWindowList& list,
                      const std::function<void(int32_t)>& OnRefresh) {
  if (state.Closing) return;
  RefreshLoggingState();
  Log(u": activating main form");
  // Has to come before the style is read back: the grids below, and later RefreshGridStyle, take
  // what CurrentComponentStyle returns.
  views::SetCurrentComponentStyleFromSetting(platform::GetGvOfficeStyleNum());
  const views::TGvStyle style = views::CurrentComponentStyle();
  list.SetAllGridsToStyle(style);
  for (platform::TForm* form : platform::Screen().Forms())
    if (auto* stylable = dynamic_cast<views::TGvStylableForm*>(form)) stylable->ActivateVizorer();
  if (OnRefresh) OnRefresh(-1);
}

void RefreshGridStyle(TToolWindowList& list) {
  views::TQMGvStringGrid* grid = list.CurrentGrid();
  if (grid == nullptr) return;
  const views::TGvStyle style = views::CurrentComponentStyle();
  if (grid->Style() != style) {
    Log(u"changing style to " + StyleName(style));
    grid->SetComponentStyle(style);
  }
  // Looked up even when the style was right already, so a change of the menu item reaches a grid
  // of this kind of display.
  if (grid->KindOfDisplay() == 0) grid->_PaddingSearchWord = platform::GetMenuItemChecked(kPaddingMenuItem);
}

// Reads list.fHasData, so the caller sets that first, as ShowDataState does. The toolbar needs
// both its menu tick and data; the status bar needs its tick alone.
void SetToolbarAndStatusBar(platform::TControl& DockPanel, platform::TStatusBar& StatusBar,
                            const TToolWindowList& list, uint8_t key_press_mode) {
  DockPanel.Visible = platform::GetMenuItemChecked(kMainToolbarItem) && list.fHasData;
  DockPanel.HelpContext = kToolbarHelp;
  StatusBar.HelpContext = kStatusBarHelp;
  StatusBar.Visible = platform::GetMenuItemChecked(kStatusBarItem);
  if (StatusBar.Visible) views::ShowKeyPressModeOnStatusBar(StatusBar, key_press_mode, list.fHasData);
}

void HideListControls(platform::TControl& DockPanel, platform::TPageControl& Pager, platform::TStatusBar& StatusBar) {
  DockPanel.Visible = false;
  Pager.Visible = false;
  StatusBar.Visible = false;
  views::ClearStatusBarPanels(StatusBar);
}

void ShowDataState(const TDataStateControls& controls, bool HasData, TCommonCommandState& state,
                   TToolWindowList& list, uint8_t key_press_mode) {
  Log(HasData ? u"Checking data -- we have data" : u"Checking data -- no data");
  list.fHasData = HasData;
  if (HasData) {
    state.Closing = false;
    SetToolbarAndStatusBar(controls.DockPanel, controls.StatusBar, list, key_press_mode);
    controls.Pager.Visible = true;
    controls.ToolNamePanel.Visible = false;
    const platform::TTabSheet* page = controls.Pager.ActivePage();
    // With no active page, -1 matches neither tag and the choice falls to SetContextMenuHelp;
    // without that callback PopupMenu stays as it was.
    const int32_t tag = page != nullptr ? page->Tag : -1;
    if (tag == kNotesPageTag)
      controls.MainForm.PopupMenu = &controls.NotesMenu;
    else if (tag == kSourceTextPageTag)
      controls.MainForm.PopupMenu = &controls.SourceTextMenu;
    else if (controls.SetContextMenuHelp)
      controls.SetContextMenuHelp(controls.MainForm);
    return;
  }
  controls.MainForm.PopupMenu = &controls.LastFileMenu;
  HideListControls(controls.DockPanel, controls.Pager, controls.StatusBar);
  controls.ToolNamePanel.Visible = true;
  platform::PostRequestToController(kNoDataCode);
  for (int32_t i = list.Count() - 1; i >= 0; --i) {
    list.SetFilename(i, u"");
    list.ClearMenu(i);
  }
}

void ClearPageGrid(TToolWindowList& list, int32_t active_page, bool HasData) {
  list.last_action = TQMPossibleActions::set_menu;
  list.fHasData = HasData;
  // Pages count from 0 and their grids from 1, so page 0 empties grid 1. Without a grid, only the
  // flags above change.
  if (views::TQMGvStringGrid* grid = list.GetGrid(active_page + 1)) {
    // Where the user was stays, for the grid bound again to restore.
    if (grid->CurrentQMList != nullptr) grid->SaveCurrentPositions();
    // The positions are saved while the list is still bound; then the grid lets go of it. Fixed
    // rows go to 0 before the row count, so that they do not outnumber the rows in between.
    grid->CurrentQMList = nullptr;
    grid->SetFixedRows(0);
    grid->SetRowCount(0);
  }
  Log(platform::FormatResource("_QMPageTabNumber", {int64_t{active_page + 1}}));
}

void LogToolClosing(TCommonCommandState& state) {
  state.Closing = true;
  Log(u"********** " + platform::FormatResource("_QMClosingATool", {platform::Tool_Name(platform::current_tool_var)}));
}

// Overwrites the shared global in place and asks for no repaint itself.
void ReloadColoursAndTypefaces() {
  Log(u" " + platform::ResourceText("_QMSettingUpColoursAndMenu"));
  platform::GetDefaultColoursAndTypefaces(platform::global_colours_and_typefaces);
}

}  // namespace qm::app
