// Folder locks with flock, shared within the process by reference count.
#include "crashreport/report/logfile_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include <pthread.h>

#include "crashreport/capture/utils_paths.h"

namespace qm::crashreport {
namespace {

struct THeldFolder {
  int Descriptor = -1;
  int Users = 0;
  uint64_t Hold = 0;  // tells a forked child's new hold from its parent's
};

uint64_t gLastHold = 0;  // guarded by TableMutex

std::mutex& TableMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, THeldFolder>& HeldFolders() {
  static std::map<std::string, THeldFolder> folders;
  return folders;
}

// A forked child would otherwise keep its parent's folders locked for as
// long as it lives, and wait forever for a lock its own copy holds. It
// starts with none; the parent's logs still hold theirs.
void ForgetFoldersInChild() {
  for (auto& [folder, held] : HeldFolders()) close(held.Descriptor);
  HeldFolders().clear();
  TableMutex().unlock();
}

void WatchForks() {
  static std::once_flag once;
  std::call_once(once, [] {
    pthread_atfork([] { TableMutex().lock(); }, [] { TableMutex().unlock(); }, ForgetFoldersInChild);
  });
}

std::string RealFolderOf(const std::string& filePath) {
  std::string folder = ExtractFilePath(filePath);
  if (folder.empty()) folder = ".";
  char resolved[PATH_MAX];
  if (realpath(folder.c_str(), resolved) == nullptr) return {};
  return resolved;
}

// Another process's report takes moments; one that keeps its log open far
// longer is stuck, and waiting for it would leave this report unsaved and
// this program hanging, so the log is then used without the lock.
constexpr auto kLongestWait = std::chrono::seconds(15);
constexpr auto kRetryPause = std::chrono::milliseconds(20);

int LockFolder(const std::string& folder) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return -1;
  const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
  for (;;) {
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) return descriptor;
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(kRetryPause);
  }
  close(descriptor);
  return -1;
}

}  // namespace

TLogFolderLock::TLogFolderLock(const std::string& filePath) {
  const std::string folder = RealFolderOf(filePath);
  if (folder.empty()) return;
  WatchForks();
  {
    std::lock_guard<std::mutex> guard(TableMutex());
    auto found = HeldFolders().find(folder);
    if (found != HeldFolders().end()) {
      ++found->second.Users;
      fFolder = folder;
      fHold = found->second.Hold;
      return;
    }
  }
  // The wait runs without the table so that this process can release its
  // other folders meanwhile.
  const int descriptor = LockFolder(folder);
  if (descriptor < 0) return;
  std::lock_guard<std::mutex> guard(TableMutex());
  HeldFolders()[folder] = THeldFolder{descriptor, 1, ++gLastHold};
  fFolder = folder;
  fHold = gLastHold;
}

TLogFolderLock::~TLogFolderLock() {
  if (fFolder.empty()) return;
  std::lock_guard<std::mutex> guard(TableMutex());
  auto found = HeldFolders().find(fFolder);
  if (found == HeldFolders().end() || found->second.Hold != fHold) return;
  if (--found->second.Users > 0) return;
  close(found->second.Descriptor);
  HeldFolders().erase(found);
}

}  // namespace qm::crashreport
