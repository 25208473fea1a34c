// Requests the dialogs post to the main window, which answers them: help
// on a topic, and news that the formula box gained or lost the focus.
#pragma once

#include <cstdint>

namespace qm::views {

// False when there is no main window to ask.
bool PostToMainWindow(uint32_t msg, uintptr_t wparam);
bool PostHelpRequest(int32_t help_context);

}  // namespace qm::views
