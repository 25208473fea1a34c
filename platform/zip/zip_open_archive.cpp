// The thread's last archive, reopened only when the file on disk changed.
#include "platform/zip/zip_open_archive.h"

#include <sys/stat.h>

#include <ctime>

namespace qm::platform {

namespace {

struct TArchiveIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec changed{};

  bool operator==(const TArchiveIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
  }
};

bool IdentityOf(const std::string& path, TArchiveIdentity& identity) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  identity = {info.st_dev, info.st_ino, info.st_size, info.st_mtim};
  return true;
}

// The archive last asked for: open, or, when it could not be read, why
// (a damaged archive is not read again for each of its members either).
struct TLastArchive {
  std::string path;
  TArchiveIdentity identity;
  TZipReader reader;
  std::string failure;
};

}  // namespace

TZipReader* OpenedArchive(const std::string& archive_path, std::string* error) {
  thread_local TLastArchive last;
  TArchiveIdentity identity;
  const bool found = IdentityOf(archive_path, identity);
  const bool same = found && !last.path.empty() && last.path == archive_path && last.identity == identity;
  if (!same) {
    last.path = found ? archive_path : std::string();
    last.identity = identity;
    last.failure.clear();
    if (!found) {
      last.reader.Close();
      last.failure = "not a readable zip archive: " + archive_path;
    } else if (!last.reader.Open(archive_path)) {
      last.failure = last.reader.LastError();
    }
  }
  if (last.reader.IsOpen()) return &last.reader;
  if (error != nullptr) *error = last.failure;
  return nullptr;
}

}  // namespace qm::platform
