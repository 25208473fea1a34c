// Copies of the program's windows to the clipboard: what a copy puts there
// goes in while the clipboard is open; a clipboard that cannot be opened
// or changed (held by another window) is said in a message, and nothing is
// left half-done.
#pragma once

#include <functional>
#include <string>

#include "platform/window/clipboard.h"

namespace qm::app {

// what names the copy in the message ("text": "The text could not be
// copied: ..."). False when the copy failed.
bool CopyToClipboard(const std::u16string& what, const std::function<void(platform::TClipboard&)>& put);

}  // namespace qm::app
