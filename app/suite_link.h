// This program's place in the suite: its main window registered with the
// shared settings library, and requests to the controller posted as window
// messages (the requests themselves are platform/services/controller_link.h).
#pragma once

#include <cstdint>

namespace qm::app {

// Makes controller requests go through the window layer: to the window the
// shared settings library knows as the controller's, posted with
// PostMessageW (which refuses a window that is not this program's, so
// nothing reaches a controller of another process yet).
void InstallWindowControllerLink();

// Tells the shared library that global_own_HWnd is this tool's main window,
// and its active one.
void RegisterToolWindow();

// At shut-down: logs "unsetting <tool file> main window <handle>", tells
// the shared library the window is gone (unless this program is the
// controller), sets global_own_HWnd to 0, logs the unit's quit line and
// forgets the bug-report step.
void UnregisterToolWindow();

// What typed keys do in a grid, as the menu's checked items say: 0 type-in
// search (tag 176), else 1 set categories (tag 177), else 2 edit data.
uint8_t CurrentTypingMode();

}  // namespace qm::app
