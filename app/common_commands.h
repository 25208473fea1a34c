// The commands every list window of the suite shares: a text page saved
// as plain text, check marks kept in the shared settings, find, close, the
// ruler, the suite's settings pages (shown by the controller, not by the
// tool), tiling and help. The window hands each command number to
// HandleCommonMenuCommand first; a false answer leaves the number to the
// window's own table and its grid.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/text_page_save.h"
#include "platform/window/control.h"
#include "platform/window/edit.h"
#include "platform/window/form.h"
#include "views/list_grid.h"

namespace qm::app {

class TDataModuleQuillmark;
class TToolWindowList;

// The help context of this tool's help item.
inline constexpr int32_t kQuillmarkHelpContext = 2190;

// What the dispatcher reaches in the window that uses it. An empty hook is
// skipped; a missing grid or data module makes its commands do nothing.
struct TCommonCommandWindow {
  std::function<void()> OnOpen;                   // 3
  std::function<void()> OnClose;                  // 26
  std::function<bool()> MainFormIsActive;         // 12: empty counts as active
  TToolWindowList* Pages = nullptr;               // 2: the window's pages
  int32_t ActivePageIndex = -1;                   // 2: the page shown, from 0
  TAskTextFileName AskTextFileName;               // 2: where a text page goes
  std::function<void(bool again)> Find;           // 16, 57, with a find target
  bool HasFindTarget = false;
  bool DataLoaded = false;
  views::TQMGvStringGrid* CurrentGrid = nullptr;  // 46
  std::function<void()> SetToolbarAndStatusBar;   // 80, 81
  std::function<void()> SendMainFormToBack;       // after a settings page
  std::function<void(const std::u16string&)> TellOnStatusBar;  // a settings file being opened
  std::function<void()> TileAlone;                // 110, 111 when no controller tiles the suite's windows
  std::function<void()> CauseACrash;              // 56
  TDataModuleQuillmark* DataModule = nullptr;     // 144
  int32_t HelpContext = kQuillmarkHelpContext;
};

// What the commands leave behind for the window.
struct TCommonCommandState {
  bool Closing = false;                 // set by Close
  bool ControllerAcknowledged = false;  // set by 701
};

// The controller code that shows a suite settings page (60-66, 69, 71,
// 72), or nothing for any other command.
std::optional<int32_t> SettingsPageCode(int32_t tag);
// The controller code of a command that asks the controller for something
// without a settings page (tiling 110/111, about 145), or nothing.
std::optional<int32_t> ControllerRequestCode(int32_t tag);

// What the status bar says while the editor opens a settings file in
// place of the missing controller's settings page.
std::u16string OpeningInTheEditor(const std::string& file);

// Toggles a checkable item's mark in the shared settings (whatever the
// command then does), then carries the command out. True when the command
// was taken here.
bool HandleCommonMenuCommand(int32_t tag, const TCommonCommandWindow& window, TCommonCommandState& state);

// Tiling the suite's windows with this one alone open: it fills the screen's
// work area, maximised so that the window manager fits its frame, caption
// and menu inside it too; the status bar then says why.
void FillWorkArea(platform::TForm& window);
inline constexpr const char16_t* kTiledAlone =
    u"This is the only window of the suite open: tiled alone, it fills the screen.";

// The ruler and plot colours and the plot divisions of the shared settings.
views::TRulerAndPlotFeatures SharedRulerAndPlotFeatures();
// Vertical lines on or off in the grid; on, the grid takes the ruler and
// plot colours of the shared settings. The grid is redrawn.
void ApplyRuler(views::TQMGvStringGrid& grid, bool on);

// The 0-based start of the next occurrence of what (case-sensitive) in
// text, searching from just after the selection and going round to the
// start when the selection reaches the last character; nothing when absent.
std::optional<size_t> FindNextInText(const std::u16string& text, const std::u16string& what, size_t sel_start,
                                     size_t sel_length);

// Asks for the text to find, offering initial; nothing when cancelled.
using TAskFindText = std::function<std::optional<std::u16string>(const std::u16string& initial)>;

// Find (again false) and Find again in a text box: the text searched for
// is the suite's shared search text, asked for unless this is Find again
// and one is kept; the answer is kept for the suite's other windows. The
// next occurrence is selected; nothing changes when there is none.
void FindInTextControl(platform::TCustomEdit& edit, bool again, const TAskFindText& ask);

// Start-up from the suite's shared settings: the default colours and
// typefaces copied again, the text settings' typeface on the main form,
// and logging on only when the settings ask for it and name a log file
// that exists.
void InitialiseFromSettingsLibrary(platform::TComponent& main_form);
void RefreshLoggingState();

// Where a tool's main window opens and how big: left d + h x (tool + 1),
// top d + 3h from the origin (the top-left corner of the monitor it opens
// on), with h the caption height and d a quarter inch per window of the
// tool already open; three quarters of the screen, at least 640 x 460.
platform::TRect ToolWindowBounds(int32_t screen_width, int32_t screen_height, int32_t caption_height,
                                 int32_t tool_number, int32_t tools_open, int32_t pixels_per_inch,
                                 platform::TPoint origin = {});
// The window takes those bounds for this tool on the screen: on the
// second monitor when there are several and the suite's settings name a
// monitor other than the first.
void PlaceToolWindow(platform::TControl& window);

}  // namespace qm::app
