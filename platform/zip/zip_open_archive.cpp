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

struct TLastArchive {
  std::string path;
  TArchiveIdentity identity;
  TZipReader reader;
};

}  // namespace

TZipReader* OpenedArchive(const std::string& archive_path, std::string* error) {
  thread_local TLastArchive last;
  TArchiveIdentity identity;
  const bool found = IdentityOf(archive_path, identity);
  if (found && last.reader.IsOpen() && last.path == archive_path && last.identity == identity) return &last.reader;
  last.path = archive_path;
  last.identity = identity;
  if (found && last.reader.Open(archive_path)) return &last.reader;
  if (error != nullptr) *error = found ? last.reader.LastError() : "not a readable zip archive: " + archive_path;
  last.reader.Close();
  return nullptr;
}

}  // namespace qm::platform
