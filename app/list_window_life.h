// The life of a list window beside its commands: activation (the suite's
// style on every grid, form and the menu), the current grid's style, the
// layouts with and without data, the grid of the page being refreshed taken
// off its list, the colours and typefaces read again, and the note that
// the tool is closing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/common_commands.h"
#include "app/tool_pages.h"
#include "platform/window/control.h"
#include "platform/window/menus.h"
#include "platform/window/page_control.h"
#include "platform/window/status_bar.h"
#include "views/component_styles.h"

namespace qm::app {

// The name of a style in log lines.
std::u16string StyleName(views::TGvStyle style);

// What activating the main form does, unless the tool is closing: the
// logging state read again; the suite's style becomes the program's and
// every grid of the window list and every stylable form (the menus with
// their form) take it; OnRefresh(-1) runs when set.
void ActivateMainForm(const TCommonCommandState& state, TToolWindowList& list,
                      const std::function<void(int32_t)>& OnRefresh);

// The current grid takes the program's style when it shows another; a
// grid of concordance lines (display kind 0) pads the search word as the
// Padding menu item says.
void RefreshGridStyle(TToolWindowList& list);

// The menu items whose check marks show the status bar and the tool bar.
inline constexpr int32_t kStatusBarItem = 80;
inline constexpr int32_t kMainToolbarItem = 81;

// The tool bar's dock panel shows while the Main Toolbar item (81) is
// checked and the window has data; the status bar shows at the bottom
// while the Status bar item (80) is checked, its key-press buttons telling
// the mode, lit only while there are data.
void SetToolbarAndStatusBar(platform::TControl& DockPanel, platform::TStatusBar& StatusBar,
                            const TToolWindowList& list, uint8_t key_press_mode);

// Without data nothing of a list shows: the dock panel, the pager and the
// status bar are hidden, the status bar's panels empty. (The window lays
// out what shows: the pager fills what the bars leave.)
void HideListControls(platform::TControl& DockPanel, platform::TPageControl& Pager, platform::TStatusBar& StatusBar);

// What the window switches between its layouts with and without data.
struct TDataStateControls {
  platform::TControl& MainForm;
  platform::TPopupMenu& LastFileMenu;
  platform::TPopupMenu& SourceTextMenu;
  platform::TPopupMenu& NotesMenu;
  platform::TControl& ToolNamePanel;
  platform::TStatusBar& StatusBar;
  platform::TPageControl& Pager;
  platform::TControl& DockPanel;
  // Gives the main form the pop-up of context help (the data module's).
  std::function<void(platform::TControl&)> SetContextMenuHelp;
};

// With data: the tool is no longer closing, the tool bar and status bar
// follow their items, the pager shows instead of the tool's name, and the
// main form's pop-up menu is that of the active page (notes, source text,
// else context help). Without data: the pop-up offers the last file, the
// list's controls are hidden, the tool's name shows, the controller hears
// that there are no data, and the pages forget their files and lists.
void ShowDataState(const TDataStateControls& controls, bool HasData, TCommonCommandState& state,
                   TToolWindowList& list, uint8_t key_press_mode);

// The grid of the active page (pager index active_page) is taken off its
// list and left with no rows, until the page's list is bound again (its
// current cell, top row and sizes kept for restoring then); the
// window list notes that menus are being set and whether it has data.
void ClearPageGrid(TToolWindowList& list, int32_t active_page, bool HasData);

// Notes that the tool is closing (activation then does nothing) and says
// so in the log.
void LogToolClosing(TCommonCommandState& state);

// The suite's default colours and typefaces copied again.
void ReloadColoursAndTypefaces();

}  // namespace qm::app
