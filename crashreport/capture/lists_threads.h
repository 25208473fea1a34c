// The threads of the process that the library saw start, kept by the thread
// wrapper (lists_crashthread.h). Many threads read the register and any
// thread may change it, so it has a multi-reader, single-writer lock. The
// handler walks a snapshot instead: a deep copy, caller-stack copies
// included, that later changes and deletions in the register cannot touch.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <shared_mutex>
#include <vector>

namespace qm::crashreport {

struct TCrashThreadInfo {
  uint32_t ID = 0;          // kernel thread identifier
  uintptr_t Handle = 0;     // the thread's pthread_t
  uint32_t CallerID = 0;    // identifier of the thread that started it
  int32_t Priority = INT_MIN;  // not known
  const void* Thread = nullptr;  // the wrapper object running the thread
  uintptr_t TopOfStack = 0;      // recorded by the thread itself when it starts
  // Copy of the starting thread's stack, from its stack pointer at the start
  // up to its stack top; its size is the caller stack size.
  std::vector<uint8_t> CallerStackDump;
  // The entry came from another module's copy of the library.
  bool IsACopy = false;
};

class TCrashThreadsList {
public:
  // The register itself, with its lock.
  TCrashThreadsList() = default;
  // A snapshot of source, taken under source's read lock. The copy has no
  // lock and belongs to the thread that made it.
  explicit TCrashThreadsList(const TCrashThreadsList& source);
  TCrashThreadsList& operator=(const TCrashThreadsList&) = delete;

  bool IsSimpleCopy() const { return FSimpleCopy; }
  int Count() const;
  // A copy of the entry at index; empty outside the list.
  std::optional<TCrashThreadInfo> GetItem(int index) const;

  // A new entry with its priority not known.
  static TCrashThreadInfo NewItem() { return TCrashThreadInfo{}; }
  void Add(TCrashThreadInfo entry);
  void Delete(int index);
  void Clear();
  // Deletes the calling thread's entry.
  void RemoveCurrentThread();
  // Changes the last entry of the thread in place, under the write lock;
  // false when the thread has no entry.
  bool Modify(uint32_t threadID, const std::function<void(TCrashThreadInfo&)>& change);

  // Index of the last entry that matches; -1 when none.
  int FindByThreadHandle(uintptr_t handle) const;
  int FindByThreadObject(const void* thread) const;
  int FindByThreadID(uint32_t threadID) const;

  // Removes the entries of threads that have ended.
  void PurgeList();

  // Direct use of the lock, for walks by index; no effect on a snapshot.
  void BeginRead() const;
  void EndRead() const;
  void BeginWrite();
  void EndWrite();

private:
  template <typename TMatch>
  int FindLast(TMatch match) const;

  mutable std::shared_mutex FLock;
  bool FSimpleCopy = false;
  std::vector<TCrashThreadInfo> FItems;
};

}  // namespace qm::crashreport
