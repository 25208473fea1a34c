// Choices a person makes that are kept for the next run as they are made:
// each is written at once into its line of the settings files.
#pragma once

#include <cstdint>
#include <string>

namespace qm::app {

// Tells the user when a choice (used now) could not be written for the
// next run; settings held in memory only keep nothing, by design.
void TellIfNotKept(bool kept);

// The check mark of a View or Settings menu item (a bar shown or hidden,
// a typing mode) kept as it now is.
void KeepMenuCheck(int32_t tag);

// The tool's last file, and the folder a file of it was last opened from,
// as they change: a crash, or another copy of the program, must not take
// them from the next run. The file is kept by its whole path.
void KeepLastFile(int32_t tool, const std::string& file);
void KeepLastOpenedFolder(int32_t tool, const std::string& folder);

}  // namespace qm::app
