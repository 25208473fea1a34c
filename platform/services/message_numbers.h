// The one table of message numbers: every message the program's windows
// post or send, to each other, to their own hidden windows, to and from the
// suite's controller, and the layer's own few (timers, dropped files, the
// script's wake-up). Two messages with one number would be taken for each
// other by whichever window receives both, so a number given twice does
// not build.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qm::platform {

// Answered by no window: wakes a waiting loop.
inline constexpr uint32_t WM_NULL = 0x0000;
inline constexpr uint32_t WM_TIMER = 0x0113;
// WParam carries the dropped files (see DroppedFilesOf).
inline constexpr uint32_t WM_DROPFILES = 0x0233;
// The first number free for programs' own messages.
inline constexpr uint32_t WM_USER = 0x0400;

// ---- Between the tools and the suite's controller (fixed by the suite) ----

// From the controller to a tool, and a tool's request to the controller:
// WParam = (tool number << 16) | code.
inline constexpr uint32_t QM_CONTROLLER_REQUEST = WM_USER + 1;
// A request that carries a value in LParam.
inline constexpr uint32_t QM_CONTROLLER_VALUE = WM_USER + 2;
// Sent ahead of every request: WParam the tool number, LParam its window.
inline constexpr uint32_t QM_ANNOUNCE = WM_USER + 228;

// ---- To the main window ----

// A grid or dialog asks for help; WParam is the help context.
inline constexpr uint32_t QM_HELP_CONTEXT = 0x0490;
// A child window of the tool registers; LParam is its window.
inline constexpr uint32_t QM_CHILD_REGISTERS = 0x04E5;
// The columns dialog's formula box gained (1) or lost (0) the focus.
inline constexpr uint32_t QM_FORMULA_FOCUS = 0x055E;
// The wizard's request for key-word work.
inline constexpr uint32_t QM_WORK_REQUEST = 0x056F;
// While a word list is made: LParam the distinct words counted so far,
// WParam 0 after a chunk and the text's number (from 0) after a text.
inline constexpr uint32_t QM_BATCH_PROGRESS = 0x0666;
// Asks the main window to pass a request on to the controller.
inline constexpr uint32_t QM_PASS_TO_CONTROLLER = 0x07B9;
// The close the user asked for while work ran, now that it has ended.
inline constexpr uint32_t QM_CLOSE_AFTER_WORK = WM_USER + 6100;
// The text editor's start is over (editor_launch.h): the file is no
// longer being opened.
inline constexpr uint32_t QM_EDITOR_START_OVER = WM_USER + 6101;

// ---- To a grid ----

// A command: WParam = command number + kGridCommandOffset.
inline constexpr uint32_t QM_GRID_COMMAND = WM_USER + 5000;
inline constexpr uintptr_t kGridCommandOffset = 5000;

// ---- To hidden windows of their own ----

// The freeze watchdog's probe of the main loop: WParam the request number.
inline constexpr uint32_t QM_LOOP_PROBE = WM_USER + 6000;
// The crash tests' fault, made inside a command.
inline constexpr uint32_t QM_FAIL_NOW = WM_USER + 6001;
// A crash report's step waiting to run on the window thread.
inline constexpr uint32_t QM_RUN_REPORT_STEP = WM_USER + 6002;
// The sending progress dialog of a crash report: show, change, close.
inline constexpr uint32_t QM_SEND_PROGRESS_SHOW = WM_USER + 6003;
inline constexpr uint32_t QM_SEND_PROGRESS_CHANGED = WM_USER + 6004;
inline constexpr uint32_t QM_SEND_PROGRESS_CLOSE = WM_USER + 6005;

// Every number above: a message added to the table goes into this list too.
inline constexpr std::array kMessageNumbers{
    WM_NULL,           WM_TIMER,              WM_DROPFILES,          QM_CONTROLLER_REQUEST, QM_CONTROLLER_VALUE,
    QM_ANNOUNCE,       QM_HELP_CONTEXT,       QM_CHILD_REGISTERS,    QM_FORMULA_FOCUS,      QM_WORK_REQUEST,
    QM_BATCH_PROGRESS, QM_PASS_TO_CONTROLLER, QM_GRID_COMMAND,       QM_LOOP_PROBE,         QM_FAIL_NOW,
    QM_RUN_REPORT_STEP, QM_SEND_PROGRESS_SHOW, QM_SEND_PROGRESS_CHANGED, QM_SEND_PROGRESS_CLOSE,
    QM_CLOSE_AFTER_WORK, QM_EDITOR_START_OVER,
};

template <std::size_t N>
constexpr bool AllDistinct(const std::array<uint32_t, N>& numbers) {
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = i + 1; j < N; ++j)
      if (numbers[i] == numbers[j]) return false;
  return true;
}
static_assert(AllDistinct(kMessageNumbers), "two messages share a number");

}  // namespace qm::platform
