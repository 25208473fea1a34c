// The attachment archive and the kept archives (see dispatch_archive.h).
#include "crashreport/report/dispatch_archive.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "crashreport/capture/options_module.h"
#include "crashreport/capture/sysinfo_modules.h"
#include "crashreport/capture/utils_modules.h"
#include "crashreport/capture/utils_paths.h"
#include "crashreport/capture/utils_text.h"
#include "crashreport/report/reportfiles_names.h"
#include "crashreport/report/zip_writer.h"

namespace qm::crashreport {

namespace {

// Upper case because IsKeptArchiveName upper-cases a name before comparing it. Stem and extension
// together must spell kArchiveFileName in capitals, or the pruning no longer recognises the kept
// archives.
constexpr std::string_view kKeptStem = "BUGREPORT";
constexpr std::string_view kKeptSuffixMark = "__";
constexpr std::string_view kZipExtension = ".ZIP";

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  // lstat looks at a symbolic link itself, not at its target, so a link with a kept archive's name
  // is neither counted nor deleted.
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Copies the archive's bytes into a file that must not exist yet; a
// partial copy is removed.
bool CopyIntoNewFile(const std::string& source, const std::string& target) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  // O_EXCL makes the open fail on an existing name. That keeps KeepArchive's promise not to
  // replace a file, and it means the unlink below can only remove a file created here.
  const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    ::close(in);
    return false;
  }
  char buffer[65536];
  bool complete = true;
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // Zero is the end of the file and leaves the copy complete; a negative count is a read error.
    if (got <= 0) {
      complete = got == 0;
      break;
    }
    // write may take fewer bytes than asked. If it takes 40000 of 65536, the next pass writes the
    // other 25536 from offset 40000.
    for (ssize_t written = 0; written < got && complete;) {
      const ssize_t put = ::write(out, buffer + written, size_t(got - written));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) complete = false;
      else written += put;
    }
    if (!complete) break;
  }
  ::close(in);
  // Closing can report a delayed write error. Counting it as a failure stops KeepArchive from
  // deleting the source.
  if (::close(out) != 0) complete = false;
  if (!complete) ::unlink(target.c_str());
  return complete;
}

}  // namespace

bool CreateZipArchive(const std::string& FileName, const std::string& Password,
                      const std::vector<std::string>& Files) {
  if (Files.empty()) return false;
  TZipWriter writer(FileName, Password);
  for (const std::string& file : Files) writer.AddFile(file, ExtractFileName(file));
  return writer.Close();
}

std::string KeptArchiveFileName(const TCrashModuleOptions& Options, const std::string& TempArchive,
                                const std::string& ComputerName, platform::TDateTime ExceptionTime) {
  const std::string outputFile = Options.OutputFile(ExtractFileName(ApplicationFileName()));
  return ExtractFilePath(outputFile) + UploadFileName(Options, TempArchive, ComputerName, ExceptionTime);
}

bool IsKeptArchiveName(std::string_view FileName) {
  const std::string name = UpperCaseAscii(FileName);
  // At least 9 + 4 = 13 characters, so the length subtraction below cannot wrap.
  if (name.size() < kKeptStem.size() + kZipExtension.size()) return false;
  if (!name.starts_with(kKeptStem) || !name.ends_with(kZipExtension)) return false;
  const std::string_view middle =
      std::string_view(name).substr(kKeptStem.size(), name.size() - kKeptStem.size() - kZipExtension.size());
  // "BugReport__PC1.zip" leaves "__PC1" and passes. "BugReport2.zip" leaves "2" and
  // "BugReport__.zip" leaves only the mark, so both are refused.
  return middle.empty() || (middle.size() > kKeptSuffixMark.size() && middle.starts_with(kKeptSuffixMark));
}

bool KeepArchive(const std::string& Archive, const std::string& KeptName) {
  // A hard link fails on an existing name, so nothing is ever replaced.
  if (::link(Archive.c_str(), KeptName.c_str()) == 0) {
    ::unlink(Archive.c_str());
    return true;
  }
  // Only a different file system or missing hard link support leads to the copy. Other errors, an
  // existing KeptName among them, end here with the archive untouched.
  if (errno != EXDEV && errno != EPERM && errno != ENOTSUP) return false;
  if (!CopyIntoNewFile(Archive, KeptName)) return false;
  ::unlink(Archive.c_str());
  return true;
}

void DeleteOldArchives(const std::string& Folder) {
  const std::string folder = WithTrailingBackslash(Folder);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> names;
  // Names are collected first and deleted after the directory is closed, so the folder does not
  // change while it is being read.
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.starts_with('.') || !IsKeptArchiveName(name)) continue;
    if (IsRegularFile(folder + name)) names.push_back(name);
  }
  ::closedir(dir);
  if (names.size() <= kKeptArchivesLimit) return;
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return UpperCaseAscii(a) < UpperCaseAscii(b);
  });
  // Adding the limit to i avoids an unsigned underflow. With 12 names and a limit of 10, entries 0
  // and 1 are deleted.
  for (size_t i = 0; i + kKeptArchivesLimit < names.size(); ++i) DeleteFileForced(folder + names[i]);
}

}  // namespace qm::crashreport
