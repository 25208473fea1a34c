// Whole-file reads and crash-safe writes on POSIX files (see settings_files.h).
#include "platform/toolhub/settings_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace qm::platform {

namespace fs = std::filesystem;

TFileReadResult ReadWholeFile(const std::string& path, std::string& contents,
                              std::string& error) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return TFileReadResult::Missing;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return TFileReadResult::Failed;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    error = "cannot read " + path;
    return TFileReadResult::Failed;
  }
  contents = std::move(buffer).str();
  return TFileReadResult::Read;
}

namespace {

bool WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    ssize_t n = ::write(fd, contents.data(), contents.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    contents.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view contents,
                         std::string& error) {
  fs::path target(path);
  std::error_code ec;
  if (target.has_parent_path() && !fs::exists(target.parent_path(), ec)) {
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
      error = "cannot create " + target.parent_path().string() + ": " + ec.message();
      return false;
    }
    fs::permissions(target.parent_path(), fs::perms::owner_all, ec);
  }
  std::string temporary = path + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    error = "cannot create a temporary file beside " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = WriteAll(fd, contents) && ::fsync(fd) == 0;
  int savedErrno = errno;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
  if (ok) savedErrno = errno;
  ::unlink(temporary.c_str());
  error = "cannot write " + path + ": " + std::strerror(savedErrno);
  return false;
}

}  // namespace qm::platform
