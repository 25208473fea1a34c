// The "app_drive$" path form.
#include "views/app_drive.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/rt/files.h"
#include "platform/rt/utf.h"

namespace qm::views {

namespace fs = std::filesystem;

namespace {

// Finds the program's mount point by comparing the device numbers stat gives, and uses it as the
// prefix that ExpandAppDrive puts in and CollapseAppDrive takes out. Both pass the prefix through
// WithSlash, so a collapsed path expands to the same text under the same prefix. The overloads
// without a prefix walk the folder tree on each call.
bool DeviceOf(const fs::path& path, dev_t& device) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return false;
  device = info.st_dev;
  return true;
}

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path.push_back('/');
  return path;
}

}  // namespace

std::string AppDrivePrefix() {
  std::error_code error;
  fs::path folder = fs::read_symlink("/proc/self/exe", error).parent_path();
  dev_t device{};
  if (error || !DeviceOf(folder, device)) return "/";
  // Up the tree while the parent is on the same file system.
  while (folder.has_relative_path()) {
    // With the program in /media/stick/app and a drive mounted at /media/stick, the climb reaches
    // /media/stick, finds another device at /media and stops, giving "/media/stick/". The root has
    // no relative path, which ends the loop there.
    const fs::path parent = folder.parent_path();
    dev_t parent_device{};
    if (!DeviceOf(parent, parent_device) || parent_device != device) break;
    folder = parent;
  }
  return WithSlash(folder.string());
}

std::u16string ExpandAppDrive(const std::u16string& value, bool is_file, const std::string& prefix) {
  if (value.empty()) return value;
  std::u16string expanded = value;
  if (expanded.starts_with(kAppDriveMark))
    expanded = platform::Utf8ToUtf16(WithSlash(prefix)) + expanded.substr(kAppDriveMark.size());
  const std::string path = platform::Utf16ToUtf8(expanded);
  if (is_file) {
    const std::string folder = fs::path(path).parent_path().string();
    // If "/m/docs/a.txt" is missing but "/m/docs" exists, the result is "/m/docs/"; if the folder
    // is missing too, the expanded path is returned as it is.
    if (!platform::DriveAndFileExist(path) && !folder.empty() && platform::DriveAndFolderExist(folder))
      return platform::Utf8ToUtf16(WithSlash(folder));
    return expanded;
  }
  if (!platform::DriveAndFolderExist(path) && !platform::DriveAndFileExist(path)) return {};
  return expanded;
}

std::u16string ExpandAppDrive(const std::u16string& value, bool is_file) {
  return ExpandAppDrive(value, is_file, AppDrivePrefix());
}

std::u16string CollapseAppDrive(const std::u16string& value, const std::string& prefix) {
  const std::u16string drive = platform::Utf8ToUtf16(WithSlash(prefix));
  // The closing slash keeps "/media/stick2/a" from matching the prefix "/media/stick". It is
  // replaced along with the rest, so "/media/stick/a" becomes "app_drive$a".
  if (!value.starts_with(drive)) return value;
  return std::u16string(kAppDriveMark) + value.substr(drive.size());
}

std::u16string CollapseAppDrive(const std::u16string& value) { return CollapseAppDrive(value, AppDrivePrefix()); }

}  // namespace qm::views
