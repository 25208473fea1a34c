// Reading user files: opened without waiting, examined as opened, read to
// the size they had.
#include "platform/rt/user_files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

#include "platform/rt/format.h"
#include "platform/rt/log.h"
#include "platform/rt/utf.h"

namespace qm::platform {

namespace {

// What a file that is not a regular one is, as a person would call it.
const char* KindName(mode_t mode) {
  switch (mode & S_IFMT) {
    case S_IFIFO: return "a named pipe";
    case S_IFCHR: return "a character device";
    case S_IFBLK: return "a block device";
    case S_IFDIR: return "a folder";
    case S_IFSOCK: return "a socket";
    default: return "no ordinary file";
  }
}

// A size as a person reads it: in megabytes from one on.
std::string SizeInWords(int64_t bytes) {
  constexpr int64_t kMegabyte = 1 << 20;
  if (bytes < kMegabyte) return Utf16ToUtf8(Format(u"%0.n bytes", {static_cast<double>(bytes)}));
  return Utf16ToUtf8(Format(u"%0.1n MB", {static_cast<double>(bytes) / kMegabyte}));
}

class TDescriptor {
public:
  explicit TDescriptor(int fd) : fFd(fd) {}
  ~TDescriptor() {
    if (fFd >= 0) close(fFd);
  }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  int Fd() const { return fFd; }

private:
  int fFd;
};

std::mutex& NotedLock() {
  static std::mutex lock;
  return lock;
}

std::vector<std::string>& Noted() {
  static std::vector<std::string> noted;
  return noted;
}

}  // namespace

void NoteUserFileNotRead(const std::string& why) {
  {
    const std::lock_guard<std::mutex> held(NotedLock());
    std::vector<std::string>& noted = Noted();
    if (std::find(noted.begin(), noted.end(), why) != noted.end()) return;
    noted.push_back(why);
  }
  if (keeping_log) AddToLogFile(std::string_view(why));
}

std::vector<std::string> UserFilesNotRead() {
  const std::lock_guard<std::mutex> held(NotedLock());
  return Noted();
}

std::optional<std::string> ReadOptionalUserFile(const std::string& path, const std::string& without_it) {
  std::string bytes;
  std::string why;
  switch (ReadUserFile(path, bytes, why)) {
    case TUserFileRead::Read: return bytes;
    case TUserFileRead::Missing: return std::nullopt;
    case TUserFileRead::Refused: break;
  }
  NoteUserFileNotRead(without_it.empty() ? why : why + "; " + without_it);
  return std::nullopt;
}

TUserFileRead ReadUserFile(const std::string& path, std::string& bytes, std::string& why, int64_t largest) {
  bytes.clear();
  why.clear();
  // Opened without waiting: a named pipe would hold the open until some
  // program wrote to it. What the descriptor is, is then asked of it, not
  // of the name, which may change in between.
  const TDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.Fd() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return TUserFileRead::Missing;
    why = "cannot open " + path + ": " + std::strerror(errno);
    return TUserFileRead::Refused;
  }
  struct stat info {};
  if (fstat(file.Fd(), &info) != 0) {
    why = "cannot examine " + path + ": " + std::strerror(errno);
    return TUserFileRead::Refused;
  }
  if (!S_ISREG(info.st_mode)) {
    why = path + " is " + KindName(info.st_mode) + ", not a file";
    return TUserFileRead::Refused;
  }
  if (info.st_size > largest) {
    why = path + " is " + SizeInWords(info.st_size) + ", more than the " + SizeInWords(largest) +
          " such a file may be";
    return TUserFileRead::Refused;
  }
  // Read to the size it had: a file that grows meanwhile is read as it was.
  bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = read(file.Fd(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = "cannot read " + path + ": " + std::strerror(errno);
      bytes.clear();
      return TUserFileRead::Refused;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return TUserFileRead::Read;
}

}  // namespace qm::platform
