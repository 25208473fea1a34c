// The commands every list window of the suite shares, and the codes they
// ask of the controller.
#include "app/common_commands.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>

#include "app/about_box.h"
#include "app/kept_choices.h"
#include "app/menu_tables.h"
#include "app/tool_data_module.h"
#include "platform/services/controller_link.h"
#include "platform/rt/globals.h"
#include "platform/rt/log.h"
#include "platform/rt/utf.h"
#include "platform/toolhub/shared_colours.h"
#include "platform/toolhub/tool_windows.h"
#include "platform/toolhub/toolhub.h"
#include "platform/window/screen.h"
#include "views/form_typefaces.h"

namespace qm::app {

namespace {

constexpr int32_t kSavePlainText = 2;
constexpr int32_t kOpen = 3;
constexpr int32_t kDelete = 12;
constexpr int32_t kFind = 16;
constexpr int32_t kClose = 26;
constexpr int32_t kRuler = 46;
constexpr int32_t kCauseACrash = 56;
constexpr int32_t kFindAgain = 57;
constexpr int32_t kStatusBar = 80;
constexpr int32_t kMainToolbar = 81;
constexpr int32_t kPageSetup = 84;
constexpr int32_t kHelp = 144;
constexpr int32_t kAboutAndMemory = 145;
constexpr int32_t kControllerAcknowledged = 701;

// Used both as the cascade step between tool windows and as the height FillWorkArea leaves free.
constexpr int32_t kCaptionHeight = 23;
constexpr int32_t kLeastWindowWidth = 640;
constexpr int32_t kLeastWindowHeight = 460;

// Command → the controller's settings page.
constexpr std::array<std::pair<int32_t, int32_t>, 10> kSettingsPages{{
    {60, 1260},  // Colours
    {61, 1130},  // Font
    {62, 1230},  // Language
    {63, 1600},  // Folders
    {64, 1790},  // Tags
    {65, 1460},  // Stop-, lemma- and match lists
    {66, 66},    // Specific to this tool
    {69, 1240},  // Choose texts
    {71, 4440},  // Customise
    {72, 72},    // Index
}};

// Command → a request that shows no settings page.
constexpr std::array<std::pair<int32_t, int32_t>, 3> kControllerRequests{{
    {110, 110},  // tile vertically
    {111, 111},  // tile horizontally
    {145, 951},  // about and memory
}};

// Gives the code of the first matching row, so a command listed twice would use its earlier row.
// Nothing means the command is not in the table, which callers take as leave to try elsewhere.
template <size_t N>
std::optional<int32_t> Lookup(const std::array<std::pair<int32_t, int32_t>, N>& table, int32_t tag) {
  for (const auto& [command, code] : table) {
    if (command == tag) return code;
  }
  return std::nullopt;
}

// Flips the mark in the shared settings. Marks that belong to the list shown are not passed to
// KeepMenuCheck; InitialiseFromSettingsLibrary clears those at start-up.
void ToggleCheckMark(int32_t tag) {
  if (!CheckableMenuItems().Contains(tag)) return;
  platform::SetMenuItemChecked(tag, !platform::GetMenuItemChecked(tag));
  if (!MenuChecksOfTheListShown().Contains(tag)) KeepMenuCheck(tag);
}

// Calling an empty std::function throws, so hooks the window left unset are skipped here.
void Run(const std::function<void()>& hook) {
  if (hook) hook();
}

// Rebuilds the set option by option, taking goVertLine from on and the others from options. An
// option not listed in kAll would be lost from the result, so a new grid option must be added to
// the list too.
platform::TGridOptions WithVerticalLines(platform::TGridOptions options, bool on) {
  using platform::TGridOption;
  constexpr std::array kAll{TGridOption::goFixedVertLine, TGridOption::goFixedHorzLine, TGridOption::goVertLine,
                            TGridOption::goHorzLine,      TGridOption::goRangeSelect,   TGridOption::goRowSizing,
                            TGridOption::goColSizing,     TGridOption::goColMoving,     TGridOption::goEditing,
                            TGridOption::goRowSelect,     TGridOption::goThumbTracking};
  platform::TGridOptions result;
  for (TGridOption option : kAll) {
    if (option == TGridOption::goVertLine ? on : options.Has(option)) result = result | option;
  }
  return result;
}

}  // namespace

std::optional<int32_t> SettingsPageCode(int32_t tag) { return Lookup(kSettingsPages, tag); }

std::optional<int32_t> ControllerRequestCode(int32_t tag) { return Lookup(kControllerRequests, tag); }

std::u16string OpeningInTheEditor(const std::string& file) {
  return u"Opening " + platform::Utf8ToUtf16(file) + u" in the text editor...";
}

// Tries the settings pages, then the controller requests, then the commands carried out here. The
// two tables and the switch share no number that both would act on, so each command has one
// meaning. False hands the number back to the caller, but a checkable item's mark has been flipped
// by then.
bool HandleCommonMenuCommand(int32_t tag, const TCommonCommandWindow& window, TCommonCommandState& state) {
  ToggleCheckMark(tag);
  if (const auto code = SettingsPageCode(tag)) {
    // The editor standing in for the missing controller may take seconds
    // to show the file, or to fail: the person hears at once what opens.
    const std::string file = platform::SettingsFileOpenedInsteadOf(*code);
    if (!file.empty() && window.TellOnStatusBar) window.TellOnStatusBar(OpeningInTheEditor(file));
    // The post's answer is not used: the command counts as taken and the main form goes to the
    // back either way.
    platform::PostRequestToController(*code);
    Run(window.SendMainFormToBack);
    return true;
  }
  if (const auto code = ControllerRequestCode(tag)) {
    // Without the controller, About is said here, and this window is the
    // only one to tile.
    if (platform::PostRequestToController(*code)) return true;
    // The request table holds only 110, 111 and 145, so whatever is not About is a tiling command.
    // A further request added there would end up in TileAlone unless it gets its own test here.
    if (tag == kAboutAndMemory)
      ShowAboutAndMemory();
    else
      Run(window.TileAlone);
    return true;
  }
  switch (tag) {
    case kSavePlainText:
      // With no pages, or when SaveTextPageShown answers false, command 2 stays untaken and the
      // caller may route it further.
      return window.Pages != nullptr && SaveTextPageShown(*window.Pages, window.ActivePageIndex, window.AskTextFileName);
    case kOpen:
      Run(window.OnOpen);
      return true;
    case kDelete:
      // Swallowed while another form of the tool is active, so that its
      // delete key does not reach the list.
      return window.MainFormIsActive && !window.MainFormIsActive();
    // Without a find target the number is left to the caller; with one it counts as taken even if
    // the Find hook is empty.
    case kFind:
    case kFindAgain:
      if (!window.HasFindTarget) return false;
      if (window.Find) window.Find(tag == kFindAgain);
      return true;
    case kClose:
      // Set before the hook runs, so that anything OnClose sets going already sees the window as
      // closing.
      state.Closing = true;
      Run(window.OnClose);
      return true;
    case kRuler:
      if (window.DataLoaded && window.CurrentGrid != nullptr) {
        // ToggleCheckMark has run by now, so for a checkable item this reads the mark after the
        // flip, which is the state the user just asked for.
        ApplyRuler(*window.CurrentGrid, platform::GetMenuItemChecked(kRuler));
      }
      return true;
    case kCauseACrash:
      Run(window.CauseACrash);
      return true;
    case kStatusBar:
    case kMainToolbar:
      Run(window.SetToolbarAndStatusBar);
      return true;
    case kPageSetup:
      return true;
    case kHelp:
      if (window.DataModule != nullptr) window.DataModule->HandleAHelpFileChoice(window.HelpContext);
      return true;
    case kControllerAcknowledged:
      state.ControllerAcknowledged = true;
      return true;
    default:
      return false;
  }
}

views::TRulerAndPlotFeatures SharedRulerAndPlotFeatures() {
  platform::TRulerAndPlotColoursRec rec;
  platform::GetRulerAndPlotColours(rec);
  return {.tick = rec.Colour(0),
          .several_hits = rec.Colour(1),
          .division = rec.Colour(2),
          .frame = rec.Colour(3),
          .divisions = rec.PlotDivisions()};
}

// Colours and divisions are read again each time the ruler is turned on, so changed settings show
// from then on. Turning it off removes the vertical lines but leaves the grid's stored features as
// they were.
void ApplyRuler(views::TQMGvStringGrid& grid, bool on) {
  grid.Options = WithVerticalLines(grid.Options, on);
  if (on) grid.RulerAndPlotFeatures = SharedRulerAndPlotFeatures();
  grid.InvalidateGrid();
}

std::optional<size_t> FindNextInText(const std::u16string& text, const std::u16string& what, size_t sel_start,
                                     size_t sel_length) {
  if (what.empty()) return std::nullopt;
  // A selection reaching the last character starts again at the top.
  size_t from = sel_start + sel_length;
  // In "abcabc" with the first "abc" selected, from is 3 and the second is found at 3; with that
  // one selected, from is 6 and the search restarts at 0. Adding 1 to from, rather than taking 1
  // from size(), keeps an empty text from wrapping the unsigned size.
  if (from + 1 >= text.size()) from = 0;
  const size_t at = text.find(what, from);
  if (at == std::u16string::npos) return std::nullopt;
  return at;
}

// The shared search text is both the default offered to the user and what Find again reuses
// without asking.
void FindInTextControl(platform::TCustomEdit& edit, bool again, const TAskFindText& ask) {
  std::u16string what = platform::GetTempWideString();
  if (!again || what.empty()) {
    const auto answer = ask ? ask(what) : std::nullopt;
    // Cancelling leaves the shared search text and the selection untouched.
    if (!answer) return;
    what = *answer;
    // Stored before the search, so the text is kept for Find again even when this box does not
    // contain it. An empty answer is stored as well, and then finds nothing.
    platform::SetTempWideString(what);
  }
  const auto at = FindNextInText(edit.Text(), what, static_cast<size_t>(edit.SelStart()),
                                 static_cast<size_t>(edit.SelLength()));
  if (!at) return;
  edit.SetSelStart(static_cast<int32_t>(*at));
  edit.SetSelLength(static_cast<int32_t>(what.size()));
}

void RefreshLoggingState() {
  const std::string log_file = platform::GetLogFilename();
  std::error_code ignored;
  // The error_code form of exists does not throw on a path it cannot examine; such a file counts
  // as absent and logging stays off. An empty name is ruled out before the disk is asked.
  platform::keeping_log = platform::GetLogging() && !log_file.empty() && std::filesystem::exists(log_file, ignored);
  if (platform::keeping_log) platform::SetLogFilename(log_file);
}

void InitialiseFromSettingsLibrary(platform::TComponent& main_form) {
  platform::GetDefaultColoursAndTypefaces(platform::global_colours_and_typefaces);
  platform::textsett_rec32 text_settings;
  platform::GetTextSettings(text_settings);
  views::SetTypefacesOfForm(main_form, text_settings.Typeface());
  RefreshLoggingState();
  // A settings file kept by an earlier run may hold them on.
  for (int32_t tag = 0; tag < TMenuTagSet::kTagCount; ++tag)
    if (MenuChecksOfTheListShown().Contains(tag)) platform::SetMenuItemChecked(tag, false);
}

// For a 1920 x 1080 screen, caption 23, tool 2, one window open and 96 pixels per inch, from
// origin 0,0: d is 24, left is 24 + 23 * 3 = 93, top is 24 + 69 = 93, and the size is 1440 x 810,
// giving {93, 93, 1533, 903}.
platform::TRect ToolWindowBounds(int32_t screen_width, int32_t screen_height, int32_t caption_height,
                                 int32_t tool_number, int32_t tools_open, int32_t pixels_per_inch,
                                 platform::TPoint origin) {
  const int32_t d = tools_open * pixels_per_inch / 4;
  const int32_t left = origin.X + d + caption_height * (tool_number + 1);
  const int32_t top = origin.Y + d + caption_height * 3;
  // Dividing first drops the remainder: a width of 1366 gives 341 * 3 = 1023. A width of 800 would
  // give 600 and is raised to 640.
  const int32_t width = std::max(kLeastWindowWidth, screen_width / 4 * 3);
  const int32_t height = std::max(kLeastWindowHeight, screen_height / 4 * 3);
  return {left, top, left + width, top + height};
}

void FillWorkArea(platform::TForm& window) {
  const platform::TRect work = platform::Screen().WorkAreaRect();
  window.SetBounds(work.Left, work.Top, work.Width(), work.Height() - kCaptionHeight);
  window.WindowState = platform::TWindowState::wsMaximized;
}

void PlaceToolWindow(platform::TControl& window) {
  const int32_t tool = static_cast<int32_t>(platform::current_tool_var);
  const platform::TScreen& screen = platform::Screen();
  const int32_t monitors = screen.MonitorCount();
  platform::TPoint origin;
  // The count is tested first, so that Monitors(1) is read only when a second monitor exists. Any
  // setting above 0 leads to that same monitor, even with three or more attached.
  if (monitors >= 2 && platform::GetDefaultMonitor(monitors - 1) > 0) {
    const platform::TRect second = screen.Monitors(1).BoundsRect;
    origin = {second.Left, second.Top};
  }
  const platform::TRect r = ToolWindowBounds(screen.Width(), screen.Height(), kCaptionHeight, tool,
                                             platform::GetToolsOpen(tool), screen.PixelsPerInch(), origin);
  // ToolWindowBounds returns edges while SetBounds takes a width and a height, hence the
  // subtractions.
  window.SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

}  // namespace qm::app
