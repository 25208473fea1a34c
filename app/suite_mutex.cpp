// The suite's mutex as an open-file-description lock on a lock file.
#include "app/suite_mutex.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/toolhub/toolhub.h"

namespace qm::app {

namespace {

// A write lock over the whole file, for F_OFD_SETLK and F_OFD_GETLK.
struct flock WholeFileWriteLock() {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return lock;
}

}  // namespace

std::string SuiteMutexPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string folder = runtime != nullptr && *runtime != '\0' ? runtime : platform::SettingsFolder();
  return folder + "/" + kSuiteMutexName + ".lock";
}

std::unique_ptr<TSuiteMutex> TSuiteMutex::Create(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  struct flock lock = WholeFileWriteLock();
  if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<TSuiteMutex>(new TSuiteMutex(fd));
}

std::unique_ptr<TSuiteMutex> TSuiteMutex::Open(const std::string& path) {
  // Without waiting: a named pipe in the lock file's place would hold the
  // start until some program wrote to it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // Asks whether a write lock could be placed, without placing it.
  struct flock probe = WholeFileWriteLock();
  if (::fcntl(fd, F_OFD_GETLK, &probe) != 0 || probe.l_type == F_UNLCK) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<TSuiteMutex>(new TSuiteMutex(fd));
}

TSuiteMutex::~TSuiteMutex() { ::close(fFd); }

}  // namespace qm::app
