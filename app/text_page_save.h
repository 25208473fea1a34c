// Save As > Plain Text of a page of the list window that shows text (the
// notes): the page keeps the file it was saved to, so that saving again
// writes that file without asking while it is there; a page never saved,
// or whose file has gone, asks for a name. "Saved OK" names the file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace qm::app {

class TToolWindowList;

// Asks the person for the file a text page is saved to; nothing when they
// cancelled.
using TAskTextFileName = std::function<std::optional<std::string>()>;

// Saves text as the page of entry `entry` of pages: to the entry's file
// when it has one that exists, else to the file ask names, which becomes
// the entry's file (kept too when it cannot be written). True when the
// text was written; false when the person cancelled or it could not be
// written (the person is told).
bool SaveActiveMemoAsText(TToolWindowList& pages, int32_t entry, const std::u16string& text,
                          const TAskTextFileName& ask);

// The text page shown (page active_page, counted from 0), saved as above
// and, once written, "Saved OK" said with its file's name. False when the
// page shown holds no text box, or nothing was written.
bool SaveTextPageShown(TToolWindowList& pages, int32_t active_page, const TAskTextFileName& ask);

}  // namespace qm::app
