// What a list window does to its controls once, when it is made: its labels
// let the window's colours show through.
#pragma once

#include "platform/window/control.h"

namespace qm::views {

// Every label below window, through panels and other controls to any
// depth, becomes transparent.
void PrepareFormControls(platform::TControl& window);

}  // namespace qm::views
