// Backups of files about to be overwritten.
#include "views/overwrite_backup.h"

#include <filesystem>
#include <system_error>

namespace qm::views {

namespace fs = std::filesystem;

std::string BackupNameOf(const std::string& path) {
  fs::path backup(path);
  if (backup.extension() == ".BAK") return path + ".BAK";
  backup.replace_extension(".BAK");
  return backup.string();
}

bool BackUpBeforeOverwrite(const std::string& path) {
  std::error_code error;
  if (!fs::exists(path, error)) return true;
  // rename replaces an older backup in one step, so there is never a
  // moment without one of the two versions.
  fs::rename(path, BackupNameOf(path), error);
  return !error;
}

}  // namespace qm::views
