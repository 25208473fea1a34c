// Backups of source texts before their first edit. The copy is written in
// full beside the backup name and then linked to it, which fails when the
// name exists: a backup is never replaced, and a copy cut short by a failure
// never poses as one.
#include "textinput/source_edits.h"

#include <algorithm>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/rt/files.h"
#include "platform/rt/stream.h"

namespace qm::textinput {

namespace {

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Copies from to the new name to; false (and no file named to made by us)
// when from cannot be read, to exists, or a write fails.
bool CopiedToNewFile(const std::string& from, const std::string& to) {
  platform::TMemoryStream content;
  struct stat source {};
  if (::stat(from.c_str(), &source) != 0 || !content.LoadFromFile(from)) return false;
  std::string partial = to + ".XXXXXX";
  const int fd = ::mkstemp(partial.data());
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, source.st_mode & 0777) == 0 && WriteAll(fd, content.Bytes()) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::link(partial.c_str(), to.c_str()) == 0;
  ::unlink(partial.c_str());
  return ok;
}

}  // namespace

std::string SourceTextBackupName(const std::string& fileName) { return fileName + ".original"; }

bool HasSourceTextBackup(const std::string& fileName) {
  return !fileName.empty() && platform::DriveAndFileExist(SourceTextBackupName(fileName));
}

bool BackUpSourceTextOnce(const std::string& fileName, std::vector<std::string>& backedUp) {
  if (fileName.empty()) return false;
  if (std::find(backedUp.begin(), backedUp.end(), fileName) != backedUp.end()) return HasSourceTextBackup(fileName);
  if (!HasSourceTextBackup(fileName)) CopiedToNewFile(fileName, SourceTextBackupName(fileName));
  if (!HasSourceTextBackup(fileName)) return false;
  backedUp.push_back(fileName);
  return true;
}

}  // namespace qm::textinput
