// The thread register and its snapshot copy.
#include "crashreport/capture/lists_threads.h"

#include <algorithm>
#include <mutex>

#include "crashreport/capture/safety_threads.h"

namespace qm::crashreport {
namespace {

// The register's lock, shared or exclusive, or nothing for a snapshot.
template <bool Shared>
class TListGuard {
public:
  // A snapshot passes simpleCopy as true and leaves fLock null, which makes both constructor and
  // destructor do nothing. The lock kind is chosen at compile time, so the destructor releases in
  // the same mode as the constructor acquired.
  TListGuard(std::shared_mutex& lock, bool simpleCopy) : fLock(simpleCopy ? nullptr : &lock) {
    if (!fLock) return;
    if constexpr (Shared) fLock->lock_shared();
    else fLock->lock();
  }
  ~TListGuard() {
    if (!fLock) return;
    if constexpr (Shared) fLock->unlock_shared();
    else fLock->unlock();
  }
  TListGuard(const TListGuard&) = delete;
  TListGuard& operator=(const TListGuard&) = delete;

private:
  std::shared_mutex* fLock;
};
using TReadGuard = TListGuard<true>;
using TWriteGuard = TListGuard<false>;

}  // namespace

// Only the source is locked, as no other thread can know the new object yet. A snapshot may itself
// be the source; its FSimpleCopy flag then turns the guard off.
TCrashThreadsList::TCrashThreadsList(const TCrashThreadsList& source) : FSimpleCopy(true) {
  TReadGuard lock(source.FLock, source.FSimpleCopy);
  FItems = source.FItems;  // copies every caller-stack dump as well
}

int TCrashThreadsList::Count() const {
  TReadGuard lock(FLock, FSimpleCopy);
  return static_cast<int>(FItems.size());
}

// The entry is returned by value because a reference into FItems could dangle as soon as the lock
// is released and another thread changes the list.
std::optional<TCrashThreadInfo> TCrashThreadsList::GetItem(int index) const {
  TReadGuard lock(FLock, FSimpleCopy);
  if (index < 0 || index >= static_cast<int>(FItems.size())) return std::nullopt;
  return FItems[index];
}

void TCrashThreadsList::Add(TCrashThreadInfo entry) {
  TWriteGuard lock(FLock, FSimpleCopy);
  FItems.push_back(std::move(entry));
}

void TCrashThreadsList::Delete(int index) {
  TWriteGuard lock(FLock, FSimpleCopy);
  if (index >= 0 && index < static_cast<int>(FItems.size())) FItems.erase(FItems.begin() + index);
}

void TCrashThreadsList::Clear() {
  TWriteGuard lock(FLock, FSimpleCopy);
  FItems.clear();
}

// The search runs from the end, so if an identifier occurs twice the newest entry goes and the
// older one stays. A caller without an entry changes nothing.
void TCrashThreadsList::RemoveCurrentThread() {
  const uint32_t current = KernelThreadIDOfCaller();
  TWriteGuard lock(FLock, FSimpleCopy);
  const auto found = std::find_if(FItems.rbegin(), FItems.rend(),
                                  [current](const TCrashThreadInfo& e) { return e.ID == current; });
  // A reverse iterator's base() is one element further on, hence the std::next. With the match at
  // index 1 of 3, found.base() points at index 2 and std::next(found).base() at index 1, the one
  // to erase.
  if (found != FItems.rend()) FItems.erase(std::next(found).base());
}

// The callback runs while the exclusive lock is held, so it must not call methods of the same
// register: they would wait for a lock this thread already holds.
bool TCrashThreadsList::Modify(uint32_t threadID,
                               const std::function<void(TCrashThreadInfo&)>& change) {
  TWriteGuard lock(FLock, FSimpleCopy);
  const auto found = std::find_if(FItems.rbegin(), FItems.rend(), [threadID](const auto& e) {
    return e.ID == threadID;
  });
  if (found == FItems.rend()) return false;
  change(*found);
  return true;
}

template <typename TMatch>
int TCrashThreadsList::FindLast(TMatch match) const {
  TReadGuard lock(FLock, FSimpleCopy);
  // The size becomes a signed int before 1 is subtracted, so an empty list starts at -1 and the
  // loop is skipped.
  for (int i = static_cast<int>(FItems.size()) - 1; i >= 0; --i)
    if (match(FItems[i])) return i;
  return -1;
}

int TCrashThreadsList::FindByThreadHandle(uintptr_t handle) const {
  return FindLast([handle](const TCrashThreadInfo& e) { return e.Handle == handle; });
}

int TCrashThreadsList::FindByThreadObject(const void* thread) const {
  return FindLast([thread](const TCrashThreadInfo& e) { return e.Thread == thread; });
}

// The lock is released before the index is returned, so on the live register another thread's
// deletion can shift entries and make the index stale.
int TCrashThreadsList::FindByThreadID(uint32_t threadID) const {
  return FindLast([threadID](const TCrashThreadInfo& e) { return e.ID == threadID; });
}

void TCrashThreadsList::PurgeList() {
  // The kernel is asked outside the lock; a thread that ends meanwhile goes
  // at the next purge.
  std::vector<uint32_t> ended;
  {
    TReadGuard lock(FLock, FSimpleCopy);
    for (const TCrashThreadInfo& entry : FItems) ended.push_back(entry.ID);
  }
  // Running threads are struck out, which leaves only the identifiers of ended ones; if none
  // remain, the exclusive lock is not taken.
  std::erase_if(ended, [](uint32_t id) { return ThreadIsRunning(id); });
  if (ended.empty()) return;
  TWriteGuard lock(FLock, FSimpleCopy);
  // Entries are matched again by identifier, since positions seen under the read lock may have
  // shifted before the write lock was obtained.
  std::erase_if(FItems, [&](const TCrashThreadInfo& entry) {
    return std::find(ended.begin(), ended.end(), entry.ID) != ended.end();
  });
}

// Each call needs a matching EndRead on the same thread; writers to the register wait until then.
void TCrashThreadsList::BeginRead() const {
  if (!FSimpleCopy) FLock.lock_shared();
}
void TCrashThreadsList::EndRead() const {
  if (!FSimpleCopy) FLock.unlock_shared();
}
void TCrashThreadsList::BeginWrite() {
  if (!FSimpleCopy) FLock.lock();
}
void TCrashThreadsList::EndWrite() {
  if (!FSimpleCopy) FLock.unlock();
}

}  // namespace qm::crashreport
