// File services on POSIX. Saving goes through a temporary file in the
// target's own folder (so the final rename stays on one file system) and is
// flushed to disk before the rename, so the target is either the old file or
// the complete new one.
#include "platform/rt/files.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::platform {

namespace fs = std::filesystem;

namespace {

bool IsKind(const std::string& path, mode_t kind) {
  struct stat info {};
  return !path.empty() && stat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}

// Reserves a new file name beside target (created empty, exclusively).
std::string NewFileBeside(const std::string& target) {
  const fs::path folder = fs::path(target).parent_path();
  std::string pattern = ((folder.empty() ? fs::path(".") : folder) /
                         ("." + fs::path(target).filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return {};
  close(fd);
  return pattern;
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool DriveAndFileExist(const std::string& path) { return IsKind(path, S_IFREG); }
bool DriveAndFolderExist(const std::string& path) { return IsKind(path, S_IFDIR); }

int64_t FileSize(const std::string& path) {
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}

std::string ForcedToBeNewFile(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return path;
  const fs::path p(path);
  const std::string stem = (p.parent_path() / p.stem()).string();
  const std::string ext = p.extension().string();
  for (int n = 2;; ++n) {
    std::string candidate = stem + " (" + std::to_string(n) + ")" + ext;
    if (!fs::exists(candidate, ec)) return candidate;
  }
}

bool ForceDirectories(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::create_directories(path, ec);
  return DriveAndFolderExist(path);
}

namespace {

// Set once the folder is made.
std::atomic<pid_t> private_folder_owner{0};

}  // namespace

// A folder the run left nothing in goes, instead of one empty folder more
// in /tmp for every run. Files in it (a printout, a word cloud, a crash
// report) keep it. A child forked from the process ends without touching
// its parent's folder.
void RemovePrivateTempFolderIfEmpty() {
  if (getpid() == private_folder_owner.load()) rmdir(PrivateTempFolder().c_str());
}

const std::string& PrivateTempFolder() {
  static const std::string folder = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/quillmark-XXXXXX";
    // mkdtemp makes the folder with mode 0700.
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }();
  // Registered once the folder's name is made, so it runs before the name
  // is destroyed.
  static const bool removed_at_exit = [] {
    if (folder.empty()) return false;
    private_folder_owner = getpid();
    return std::atexit(RemovePrivateTempFolderIfEmpty) == 0;
  }();
  (void)removed_at_exit;
  return folder;
}

std::string NewTempFileName(const std::string& prefix) {
  if (PrivateTempFolder().empty()) return {};
  std::string pattern = PrivateTempFolder() + "/" + prefix + "XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return {};
  close(fd);
  return pattern;
}

bool SaveFileAtomically(const std::string& target, const std::function<bool(TStream&)>& writer, TSaveSync sync) {
  if (target.empty()) return false;
  const std::string temp_path = NewFileBeside(target);
  if (temp_path.empty()) return false;
  bool ok = false;
  {
    TFileStream stream;
    ok = stream.Open(temp_path, TFileStream::TMode::ReadWrite) && writer(stream) &&
         (sync == TSaveSync::ToDisk ? stream.FlushToDisk() : stream.Flush());
  }
  if (ok) {
    // The temporary file is private; give the result the permissions of the
    // file it replaces, or those of any new file.
    struct stat old {};
    chmod(temp_path.c_str(), stat(target.c_str(), &old) == 0 ? old.st_mode & 07777 : NewFileMode());
    ok = std::rename(temp_path.c_str(), target.c_str()) == 0;
  }
  if (!ok) unlink(temp_path.c_str());
  return ok;
}

bool WriteUTF16TextFile(const std::string& path, const std::u16string& text) {
  return SaveFileAtomically(path, [&text](TStream& out) {
    if (!WriteUInt16(out, 0xFEFF)) return false;
    std::string bytes(text.size() * 2, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
      bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
      bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return out.Write(bytes.data(), bytes.size());
  });
}

bool Write8BitTextFile(const std::string& path, const std::string& bytes) {
  return SaveFileAtomically(path, [&bytes](TStream& out) { return out.Write(bytes.data(), bytes.size()); });
}

}  // namespace qm::platform
