// Write access to the folder of a file.
#include "views/folder_access.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace qm::views {

// "lists/a.txt" gives "lists", and a bare "a.txt" gives "".
std::string FolderOf(const std::string& path) { return std::filesystem::path(path).parent_path().string(); }

bool CanWriteToFolderOf(const std::string& path) {
  const std::string folder = FolderOf(path);
  // A bare file name is written to the current folder, so that folder is checked.
  const std::string checked = folder.empty() ? std::string(".") : folder;
  std::error_code error;
  // The error_code form reports failure as false instead of throwing. Creating a file needs search
  // (X_OK) as well as write permission on its folder.
  return std::filesystem::is_directory(checked, error) && ::access(checked.c_str(), W_OK | X_OK) == 0;
}

}  // namespace qm::views
