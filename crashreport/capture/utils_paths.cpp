// Paths and folders: the per-user and settings folders, path parts and
// folder creation.
#include "crashreport/capture/utils_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "crashreport/capture/utils_variables.h"

namespace qm::crashreport {
namespace {

// Derives the library's folders from the environment and cuts paths into parts by their text
// alone. The home folder leads to the application data folder and that to the library's own
// folder, with an empty result handed on as empty. Environment values that are not absolute are
// ignored, so the folders do not depend on the current directory. The path-splitting routines
// share FileNameStart, which makes folder and file name of one path join back to the original
// text.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  const passwd* user = getpwuid(getuid());
  return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

// Without a separator the whole text is the file name; after a trailing separator the name is
// empty.
size_t FileNameStart(std::string_view path) {
  const size_t slash = path.rfind(kPathDelimiter);
  return slash == std::string_view::npos ? 0 : slash + 1;
}

}  // namespace

std::string GetTempFolder() {
  const char* temp = std::getenv("TMPDIR");
  return WithTrailingBackslash(temp != nullptr && temp[0] == '/' ? temp : "/tmp");
}

std::string AppDataFolder() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/')
    return WithoutTrailingBackslash(config);
  const std::string home = HomeFolder();
  // The empty case is kept apart because WithTrailingBackslash turns "" into "/", which would give
  // "/.config".
  return home.empty() ? home : WithTrailingBackslash(home) + ".config";
}

std::string LibraryUserFolder() {
  const std::string appData = AppDataFolder();
  return appData.empty() ? appData : appData + "/CrashLog";
}

std::string LibrarySettingsFolder() { return LibraryUserFolder(); }

std::string WithTrailingBackslash(std::string_view path) {
  std::string result(path);
  if (result.empty() || result.back() != kPathDelimiter) result += kPathDelimiter;
  return result;
}

std::string WithoutTrailingBackslash(std::string_view path) {
  if (!path.empty() && path.back() == kPathDelimiter) path.remove_suffix(1);
  return std::string(path);
}

std::string ExtractFilePath(std::string_view path) {
  return std::string(path.substr(0, FileNameStart(path)));
}

std::string ExtractFileName(std::string_view path) {
  return std::string(path.substr(FileNameStart(path)));
}

std::string ExtractFileExt(std::string_view path) {
  const std::string_view name = path.substr(FileNameStart(path));
  // Only the file name is searched, so "/a.d/file" has no extension, while ".profile" is extension
  // as a whole.
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string ChangeFileExt(std::string_view path, std::string_view extension) {
  const std::string oldExtension = ExtractFileExt(path);
  // The extension is the tail of the path, so cutting its length is enough: "/a/b.txt" loses 4 of
  // its 8 characters. The new extension must bring its own dot.
  std::string result(path.substr(0, path.size() - oldExtension.size()));
  return result.append(extension);
}

std::string ExtractFileBaseName(std::string_view path) {
  const std::string name = ExtractFileName(path);
  return name.substr(0, name.size() - ExtractFileExt(name).size());
}

bool FolderExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool ForceFolders(std::string_view path) {
  if (path.empty()) return false;
  std::string folder = ExpandVariables(WithoutTrailingBackslash(path));
  while (folder.size() > 1 && folder.back() == kPathDelimiter) folder.pop_back();
  if (folder.empty() || folder == "/" || FolderExists(folder)) return true;
  const std::string parent = WithoutTrailingBackslash(ExtractFilePath(folder));
  // mkdir makes one level only, so the parents come first, up to one that exists. A relative name
  // such as "x" has an empty parent and is made in the current directory.
  if (!parent.empty() && parent != folder && !ForceFolders(parent)) return false;
  // The second check covers a folder that another thread or process created in the meantime.
  return mkdir(folder.c_str(), 0777) == 0 || FolderExists(folder);
}

std::string GetLongFileName(std::string_view path) { return std::string(path); }

}  // namespace qm::crashreport
