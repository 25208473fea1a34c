// The library's module-wide handling state: whether it is started, whether
// handling is switched on, the lock that serialises all handling in the
// process, and the exception record of the report in progress.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace qm::crashreport {

struct TCrashExceptionRecord;

// Set by start-up, cleared by shut-down; every interception acts only while
// it is set.
extern std::atomic<bool> LibraryActive;
// Off until start-up turns it on.
extern std::atomic<bool> LibraryActivitySwitch;
// Decided anew for each exception: the central handler runs in the thread
// that raised it instead of a separate handling thread.
extern std::atomic<bool> HandleInRaisingThread;
extern std::atomic<uintptr_t> LastHandledAddress;

bool IsHandlingEnabledForThread();

// HandlerLock: re-entrant, serialises the handling of every exception. Its
// owner is kept so that a fatal signal raised while its own thread holds
// the lock is not queued behind itself.
class THandlerLock {
public:
  void lock();
  bool try_lock();
  void unlock();
  bool HeldByCallingThread() const;

private:
  std::recursive_mutex fMutex;
  std::atomic<uint32_t> fOwner{0};
  int fDepth = 0;  // changed only by the owner
};
THandlerLock& HandlerLock();

// The record of the exception the central handler works on; null outside
// a report.
TCrashExceptionRecord* ActiveExceptionRecord();
void SetActiveExceptionRecord(TCrashExceptionRecord* record);

}  // namespace qm::crashreport
