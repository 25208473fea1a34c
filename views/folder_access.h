// Whether a file may be written where the user wants it.
#pragma once

#include <string>

namespace qm::views {

// The folder of path exists, is a folder and this user may create files
// in it.
bool CanWriteToFolderOf(const std::string& path);

// The folder part of path ("" when it names none).
std::string FolderOf(const std::string& path);

}  // namespace qm::views
