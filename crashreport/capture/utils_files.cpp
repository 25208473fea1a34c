// File access tests and the per-user fallback for output files.
#include "crashreport/capture/utils_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "crashreport/capture/utils_modules.h"
#include "crashreport/capture/utils_paths.h"
#include "crashreport/capture/utils_text.h"
#include "crashreport/capture/utils_variables.h"

namespace qm::crashreport {
namespace {

// A folder made with one mkdir: the parent must exist. Private to the user,
// since reports and settings may hold personal data.
// The folder and, when missing, its parents: the user's configuration
// folder itself may not exist yet on a new account.
bool EnsureFolder(const std::string& folder) {
  if (FolderExists(folder)) return true;
  const std::string parent = WithoutTrailingBackslash(ExtractFilePath(folder));
  if (!parent.empty() && parent != folder && !ForceFolders(parent)) return false;
  return mkdir(folder.c_str(), 0700) == 0 || FolderExists(folder);
}

}  // namespace

bool CanReadFile(const std::string& path) {
  if (path.empty()) return false;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  close(fd);
  return regular;
}

// A missing file is not created on trial: another process may write it
// meanwhile (a second program saving the shared log), and removing the trial
// file would remove that one. A file of a unique name beside it stands in.
bool CanWriteFile(const std::string& path) {
  if (path.empty()) return false;
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd >= 0) {
    close(fd);
    return true;
  }
  if (errno != ENOENT) return false;
  const std::string folder = ExtractFilePath(path);
  std::string trial = (folder.empty() ? std::string("./") : folder) + ".write-test-XXXXXX";
  const int trialFd = mkostemp(trial.data(), O_CLOEXEC);
  if (trialFd < 0) return false;
  close(trialFd);
  unlink(trial.c_str());
  return true;
}

bool CanAccessFile(const std::string& path, bool readOnly) {
  return readOnly ? CanReadFile(path) : CanWriteFile(path);
}

bool CheckFileAccess(std::string& path, bool perExecutableFolder, bool readOnly) {
  path = ExpandVariables(path);
  if (CanAccessFile(path, readOnly)) return true;
  std::string folder = LibraryUserFolder();
  if (folder.empty() || !EnsureFolder(folder)) return false;
  if (perExecutableFolder) {
    folder += kPathDelimiter + ExtractFileBaseName(ApplicationFileName());
    if (!EnsureFolder(folder)) return false;
  }
  const std::string candidate = WithTrailingBackslash(folder) + ExtractFileName(path);
  if (!CanAccessFile(candidate, readOnly)) return false;
  path = candidate;
  return true;
}

platform::TDateTime FileLastWriteTime(const std::string& path) {
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) != 0) return 0;
  return platform::DateTimeFromUnixTime(info.st_mtime - info.st_mtime % 2);
}

bool LoadStringsFromFile(std::vector<std::string>& lines, const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) return false;
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return false;
  lines = SplitLines(text);
  return true;
}

}  // namespace qm::crashreport
