// Where a menu or tool-bar command of the main window goes: the source-text
// page's own two commands, the commands common to the suite's list windows
// (a dispatcher that says whether it took the number), the window's own
// numbers, or the grid of the current page as a grid command message.
// Also what the main window does with each code the controller sends it.
#pragma once

#include <cstdint>
#include <functional>

namespace qm::app {

enum class TCommandRoute : uint8_t {
  Nothing,          // a negative number, or no one to take it
  SourceTextCopy,   // 22 on the source-text page
  SourceTextShow,   // 40 on the source-text page
  Common,           // taken by the common dispatcher
  Own,              // one of the window's own numbers
  Grid,             // posted to the current grid
};

// The window's own command numbers.
inline constexpr int32_t kOpenCommand = 3;
inline constexpr int32_t kNewCommand = 8;
inline constexpr int32_t kYikesCommand = 9;
inline constexpr int32_t kClearSetColumnCommand = 54;
inline constexpr int32_t kExitCommand = 91;
inline constexpr int32_t kLastFileCommand = 161;
inline constexpr int32_t kExportDatabaseCommand = 175;
inline constexpr int32_t kCopySourceTextCommand = 22;
inline constexpr int32_t kShowSourceTextCommand = 40;
inline constexpr int32_t kHelpCommand = 144;
inline constexpr int32_t kSavePlainTextCommand = 2;

// The kind of page shown, as far as the routes go.
enum class TPageShown : uint8_t {
  List,        // a page with a grid
  SourceText,  // the source-text page
  Notes,       // the notes page
};

bool IsOwnCommand(int32_t number);

// The common dispatcher: true when it took the number.
using TCommonCommandHandler = std::function<bool(int32_t number)>;

// On the source-text page only 22 and 40 are the page's; Help (F1) goes to
// the common dispatcher, which opens the page's own topic (a key that
// did nothing there); any other number skips the common dispatcher (its
// commands are not offered there) and goes to the window's own table,
// then to the grid. On the notes page Save As > Plain Text saves the
// notes or nothing: never the grid's list instead. has_grid: a grid is
// current to take what no one else does.
TCommandRoute RouteMenuCommand(int32_t number, TPageShown page, bool has_grid, const TCommonCommandHandler& common);

// What a code from the controller asks of the main window.
enum class TControllerAction : uint8_t {
  None,
  RefreshLogging,     // 233: logging switch and log file from the shared settings
  LoadList,           // 234, 236, 238, 240: lists 0..3
  UnloadList,         // 235, 237, 239, 241
  LanguageAnswered,   // 701
  EndProgram,         // 1350
  StopAtEndOfFile,    // 6120: stop level 1
  StopAsap,           // 6121: stop level 2
  StopAndEnd,         // 6122: stop level 3, then end
  OpenTempFile,       // 613: open the file the shared settings name
  ReReadChosenTexts,  // 1241
};

struct TControllerCode {
  TControllerAction action = TControllerAction::None;
  int32_t list = -1;  // for LoadList and UnloadList
};

TControllerCode ControllerCodeAction(int32_t code);
// The code carried in a controller message's WParam: its low 16 bits.
int32_t ControllerCodeOf(uintptr_t wparam);

}  // namespace qm::app
