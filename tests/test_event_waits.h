// What a test waits on outside the program under test: the kernel's word
// that files changed (inotify) or that a process ended (pidfd). A wait's
// end time is a ceiling that only a hang reaches.
#pragma once

#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace qm::test_support {

using TWaitClock = std::chrono::steady_clock;

// A file descriptor closed when this goes; -1 when it could not be had.
class TOwnedFile {
public:
  explicit TOwnedFile(int file) : fFile(file) {}
  ~TOwnedFile() {
    if (fFile >= 0) ::close(fFile);
  }
  TOwnedFile(TOwnedFile&& other) noexcept : fFile(std::exchange(other.fFile, -1)) {}
  TOwnedFile(const TOwnedFile&) = delete;
  TOwnedFile& operator=(const TOwnedFile&) = delete;
  TOwnedFile& operator=(TOwnedFile&&) = delete;

  int Get() const { return fFile; }

private:
  int fFile;
};

// Blocks until one of the files (those not -1) has something to read, or
// end passes: false then.
inline bool ReadableBefore(std::initializer_list<int> files, TWaitClock::time_point end) {
  std::vector<pollfd> watched;
  for (int file : files)
    if (file >= 0) watched.push_back({file, POLLIN, 0});
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - TWaitClock::now()).count();
    if (left <= 0) return false;
    const int ready = ::poll(watched.data(), watched.size(), static_cast<int>(std::min<decltype(left)>(left, INT_MAX)));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

// What wakes a wait on the process: readable once it has ended, be it this
// one's child or another's; -1 when the process is gone already. (The C
// library's own call lacks C linkage in its header here.)
inline TOwnedFile EndOf(pid_t process) {
  return TOwnedFile(process > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, process, 0)) : -1);
}

// The wait status of this process's child once it has ended, before end;
// the child is reaped then.
inline std::optional<int> WaitForChildEnd(pid_t child, TWaitClock::time_point end) {
  const TOwnedFile ended = EndOf(child);
  if (ended.Get() >= 0) ReadableBefore({ended.Get()}, end);
  int status = 0;
  if (::waitpid(child, &status, WNOHANG) != child) return std::nullopt;
  return status;
}

// Changes to the files of the folders (or to the files) watched. Changes
// count from the moment their watch is set: a look made after the watches
// are set, and again after each wake, misses none.
class TFileChanges {
public:
  TFileChanges() = default;

  // Watches the folder (its files' events) or the file for the events of
  // the mask (IN_CREATE, IN_MODIFY...); false when it cannot be watched
  // (not there yet).
  bool Watch(const std::filesystem::path& path, std::uint32_t mask) {
    return ::inotify_add_watch(fNotifications.Get(), path.c_str(), mask) >= 0;
  }

  // Watches the folder and every folder under it, now and again after each
  // wake: a folder made meanwhile is watched before the look that follows
  // (and the look sees what was made in it before).
  void WatchTree(const std::filesystem::path& root, std::uint32_t mask) {
    fTree = root;
    fTreeMask = mask | IN_CREATE | IN_MOVED_TO;
    WatchTheTree();
  }

  // Blocks until a change comes or the other file (-1: none; a process's
  // end, say) becomes readable (true), or end passes (false).
  bool WaitUntil(TWaitClock::time_point end, int other = -1) {
    if (!ReadableBefore({fNotifications.Get(), other}, end)) return false;
    Take();
    return true;
  }

  // What a wait of another kind polls to be woken by the changes too; it
  // takes them (Take) once woken, so that the next poll blocks until more
  // come, and a folder made meanwhile in a tree is watched.
  int File() const { return fNotifications.Get(); }
  void Take() {
    Drain();
    WatchTheTree();
  }

private:
  // Takes what was said off the queue, so that the next wait blocks until
  // more comes.
  void Drain() {
    alignas(inotify_event) char buffer[4096];
    while (::read(fNotifications.Get(), buffer, sizeof buffer) > 0) {
    }
  }

  void WatchTheTree() {
    if (fTree.empty()) return;
    Watch(fTree, fTreeMask);
    std::error_code ignored;
    for (auto entry = std::filesystem::recursive_directory_iterator(fTree, ignored);
         entry != std::filesystem::recursive_directory_iterator(); entry.increment(ignored))
      if (entry->is_directory(ignored)) Watch(entry->path(), fTreeMask);
  }

  TOwnedFile fNotifications{::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)};
  std::filesystem::path fTree;
  std::uint32_t fTreeMask = 0;
};

// Looks until look says yes: once now, then again after each change, until
// end.
inline bool LookUntil(TFileChanges& changes, TWaitClock::time_point end, const std::function<bool()>& look) {
  while (!look())
    if (!changes.WaitUntil(end)) return false;
  return true;
}

}  // namespace qm::test_support
