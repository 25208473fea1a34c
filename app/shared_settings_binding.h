// Binding this program to the suite's shared settings, once, before any
// window exists: the tool this program is, the library bound for it, the
// log file the settings name, and the default colours and typefaces copied
// whole into the program's global copy.
#pragma once

#include "platform/rt/types.h"

namespace qm::app {

// A controller that finds no controller window also resets every shared
// setting to its default; another tool never does.
void BindSharedSettings(platform::tool_type tool);

// At shut-down: logs "quit TEXTBUF".
void UnbindSharedSettings();

}  // namespace qm::app
