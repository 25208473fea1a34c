// Requests the dialogs post to the main window, which answers them: help
// on a topic, and news that the formula box gained or lost the focus.
#pragma once

#include <cstdint>

#include "platform/window/message_numbers.h"

namespace qm::views {

inline constexpr uint32_t QM_HELP_REQUEST = platform::WM_USER + 144;

// False when there is no main window to ask.
bool PostToMainWindow(uint32_t msg, uintptr_t wparam);
bool PostHelpRequest(int32_t help_context);

}  // namespace qm::views
