// The replacement of the thread-creating routine and the start of the
// threads it wraps.
#include "crashreport/capture/hook_threads.h"

#include <pthread.h>

#include <atomic>
#include <memory>

#include "crashreport/capture/hook_lists.h"
#include "crashreport/capture/intercept_signals.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/lists_crashthread.h"
#include "crashreport/capture/lists_runtime.h"
#include "crashreport/capture/lists_threads.h"

namespace qm::crashreport {

namespace {

using TCreateThread = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

std::atomic<TCreateThread> gRealCreateThread{nullptr};
thread_local bool tStartingLibraryThread = false;

// What the new thread needs from its starter.
struct TThreadStart {
  void* (*Routine)(void*);
  void* Argument;
  TCrashThreadInfo Entry;
};

// Leaves the register when the thread ends: by returning, by its own exit
// (which unwinds the thread's stack) or by cancellation.
class TRegisteredThread {
public:
  explicit TRegisteredThread(TCrashThreadInfo entry) : fKnown(KnownThreads) {
    RegisterCurrentThread(std::move(entry));
  }
  ~TRegisteredThread() {
    if (fKnown != nullptr && fKnown == KnownThreads) fKnown->RemoveCurrentThread();
  }
  TRegisteredThread(const TRegisteredThread&) = delete;
  TRegisteredThread& operator=(const TRegisteredThread&) = delete;

private:
  TCrashThreadsList* fKnown;
};

void* StartRegisteredThread(void* data) {
  std::unique_ptr<TThreadStart> start(static_cast<TThreadStart*>(data));
  PrepareThreadForSignals();
  const TRegisteredThread registered(std::move(start->Entry));
  return start->Routine(start->Argument);
}

int HookedCreateThread(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                       void* argument) {
  const TCreateThread real = gRealCreateThread.load();
  if (!LibraryActive || tStartingLibraryThread || !KnownThreads)
    return real(thread, attributes, routine, argument);
  auto start = std::make_unique<TThreadStart>(TThreadStart{routine, argument, NewStartedThreadEntry()});
  const int result = real(thread, attributes, StartRegisteredThread, start.get());
  // The new thread owns it once it runs.
  if (result == 0) start.release();
  return result;
}

}  // namespace

TLibraryThreadStart::TLibraryThreadStart() : fBefore(tStartingLibraryThread) { tStartingLibraryThread = true; }
TLibraryThreadStart::~TLibraryThreadStart() { tStartingLibraryThread = fBefore; }

void InstallThreadHooks() {
  // Stored before any slot leads to the hook.
  if (gRealCreateThread.load() == nullptr)
    gRealCreateThread = reinterpret_cast<TCreateThread>(ImportedProcedure("libc.so.6", "pthread_create"));
  if (gRealCreateThread.load() == nullptr) return;
  void* previous = nullptr;
  HookedImports().HookDLLProcedure({"", "libstdc++.so.6"}, "libc.so.6", "pthread_create",
                                   reinterpret_cast<void*>(&HookedCreateThread), previous, true);
}

}  // namespace qm::crashreport
