// After a list has been saved: the offer to open the saved file in the
// program the desktop chooses for it.
#pragma once

#include <string>

namespace qm::views {

// "<file><extra>", "Saved OK" and the question on lines of their own;
// true on Yes (also the silent answer).
bool AskViewSavedFileNow(const std::u16string& file_name, const std::u16string& extra_text);

// Asks, and on Yes hands the file to the desktop's opener; without a
// screen, names it in the transcript instead. A failure to open is not
// reported: the file is saved either way.
void OfferToViewSavedFile(const std::string& file_name, const std::u16string& extra_text);

}  // namespace qm::views
