// What a list window does to its controls once, when it is made: the
// user's dead keys for the edit controls (when the suite's settings say
// the list is customised), the keyboard layout the settings name, labels that let the window's colours show
// through, and file-name edits whose dialogs show folders as the suite's
// settings say.
#pragma once

#include <string>

#include "platform/window/control.h"

namespace qm::views {

// The file of the user's dead keys, in the user's read/write folder.
inline constexpr const char* kCustomisedDeadKeysFile = "customised deadkeys.dat";

// The dead keys are loaded once a run (a file that cannot be read is
// passed over and tried again next time) and the keyboard layout switched
// to once (where it cannot be, the person is told); then every control below window,
// through panels and other controls to any depth, is prepared.
void PrepareFormControls(platform::TControl& window);

}  // namespace qm::views
