// The main menu that every list window of the tool shows: every item with
// its command number as Tag (negative numbers for menus and sub-menus:
// -2 File, Edit, View, Settings and Windows, -3 Help, -4 Compute, -1
// sub-menus and Fast Exit) and its caption. Shortcuts come from the shared
// settings, not from here.
#pragma once

#include "platform/window/menus.h"

namespace qm::app {

// Command numbers the main window and the data module name.
inline constexpr int32_t kSaveAsListTypeTag = 79;
inline constexpr int32_t kToolSettingsTag = 66;
inline constexpr int32_t kLastFileTag = 161;
inline constexpr int32_t kComputeMenuTag = -4;

// Appends the whole tree to menu's items.
void BuildMainMenu(platform::TMainMenu& menu);

}  // namespace qm::app
