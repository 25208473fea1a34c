// Opening documents for the user: a file or address in the program the
// desktop chooses for it (the browser for web pages), a help page, and a
// text file in the user's editor (platform/services/editor_launch.h).
#pragma once

#include <string>

#include "platform/services/editor_launch.h"

namespace qm::app {

using platform::OpenInNotepad;

// Hands target to the desktop's opener; a failure to start it is shown as
// an error naming the browser.
void OpenDocument(const std::string& target);

// Opens the help page file when it exists; a missing "x.htm" is looked for
// as "x.html" (the extension's case kept); when neither exists the user is
// told which page is missing.
void OpenHelpPage(const std::string& file_name);

// Opens a help page by its address: a web address goes to the desktop's
// opener as it is; a page on this computer (a path, or a "file://"
// address) is opened as OpenHelpPage opens it.
void OpenHelpAddress(const std::string& address);

}  // namespace qm::app
