// The message numbers the program's windows exchange with each other and
// with the suite's controller, and the platform's own few that the layer
// itself delivers (timers, dropped files).
#pragma once

#include <cstdint>

namespace qm::platform {

inline constexpr uint32_t WM_TIMER = 0x0113;
// WParam carries the dropped files (see DroppedFilesOf).
inline constexpr uint32_t WM_DROPFILES = 0x0233;
// The first number free for programs' own messages.
inline constexpr uint32_t WM_USER = 0x0400;

// From the controller to a tool, and a tool's request to the controller:
// WParam = (tool number << 16) | code.
inline constexpr uint32_t QM_CONTROLLER_REQUEST = WM_USER + 1;
// A request that carries a value in LParam.
inline constexpr uint32_t QM_CONTROLLER_VALUE = WM_USER + 2;
// A grid or dialog asks the main window for help; WParam is the help context.
inline constexpr uint32_t QM_HELP_CONTEXT = 0x0490;
// Sent ahead of every request: WParam the tool number, LParam its window.
inline constexpr uint32_t QM_ANNOUNCE = WM_USER + 228;
// A child window of the tool registers; LParam is its window.
inline constexpr uint32_t QM_CHILD_REGISTERS = 0x04E5;
// The columns dialog's formula box gained (1) or lost (0) the focus.
inline constexpr uint32_t QM_FORMULA_FOCUS = 0x055E;
// The wizard's request for key-word work.
inline constexpr uint32_t QM_WORK_REQUEST = 0x056F;
// Progress of a batch: LParam the count so far.
inline constexpr uint32_t QM_BATCH_PROGRESS = 0x0666;
// Asks the main window to pass a request on to the controller.
inline constexpr uint32_t QM_PASS_TO_CONTROLLER = 0x07B9;
// A command for a grid: WParam = command number + kGridCommandOffset.
inline constexpr uint32_t QM_GRID_COMMAND = WM_USER + 5000;
inline constexpr uintptr_t kGridCommandOffset = 5000;

}  // namespace qm::platform
