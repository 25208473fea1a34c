// Module-wide handling state and the handler lock.
#include "crashreport/capture/intercept_state.h"

#include "crashreport/capture/intercept_thread_state.h"

namespace qm::crashreport {

// Holds the process-wide switches, the record of the active report and the one re-entrant lock,
// which also tracks its owner so that a thread can ask whether it holds the lock without taking
// it.
std::atomic<bool> LibraryActive{false};
std::atomic<bool> LibraryActivitySwitch{false};
std::atomic<bool> HandleInRaisingThread{false};
std::atomic<uintptr_t> LastHandledAddress{0};

namespace {
std::atomic<TCrashExceptionRecord*> gActiveExceptionRecord{nullptr};
}

bool IsHandlingEnabledForThread() { return LibraryActivitySwitch.load(); }

void THandlerLock::lock() {
  fMutex.lock();
  if (fDepth++ == 0)
    fOwner = CurrentThreadID();
}

bool THandlerLock::try_lock() {
  if (!fMutex.try_lock())
    return false;
  if (fDepth++ == 0)
    fOwner = CurrentThreadID();
  return true;
}

void THandlerLock::unlock() {
  // Only the outermost unlock clears the owner, and does so before releasing the mutex; afterwards
  // it could erase the next owner's ID.
  if (--fDepth == 0)
    fOwner = 0;
  fMutex.unlock();
}

bool THandlerLock::HeldByCallingThread() const { return fOwner.load() == CurrentThreadID(); }

THandlerLock& HandlerLock() {
  static THandlerLock lock;
  return lock;
}

TCrashExceptionRecord* ActiveExceptionRecord() { return gActiveExceptionRecord.load(); }
void SetActiveExceptionRecord(TCrashExceptionRecord* record) { gActiveExceptionRecord = record; }

}  // namespace qm::crashreport
