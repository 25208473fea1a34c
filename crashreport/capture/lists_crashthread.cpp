// The registering thread wrapper. The new thread registers itself, because
// only it knows its kernel identifier and stack top; the starting thread
// waits for that, so the entry is present when the constructor returns.
#include "crashreport/capture/lists_crashthread.h"

#include <algorithm>
#include <future>
#include <vector>

#include "crashreport/capture/hook_threads.h"
#include "crashreport/capture/lists_runtime.h"
#include "crashreport/capture/safety_memory.h"
#include "crashreport/capture/safety_threads.h"

namespace qm::crashreport {
namespace {

// The most recent frames are what a report shows of the starting thread;
// older ones beyond this are not copied.
constexpr uintptr_t kMaxCallerStackCopy = 256 * 1024;

std::vector<uint8_t> CopyOfCallerStack(uintptr_t stackPointer) {
  const uintptr_t top = GetStackTop();
  if (top <= stackPointer) return {};
  const uintptr_t length = std::min(top - stackPointer, kMaxCallerStackCopy);
  return CopyReadablePrefix(reinterpret_cast<const void*>(stackPointer), length);
}

void RunWork(const std::function<void()>& work) {
  try {
    work();
  } catch (...) {
    // A copy: the library may take its handler back meanwhile.
    if (const auto handler = ThreadExceptionHandler()) handler(std::current_exception());
  }
}

}  // namespace

std::function<void(std::exception_ptr)>& ThreadExceptionHandler() {
  static std::function<void(std::exception_ptr)> handler;
  return handler;
}

TCrashThreadInfo NewStartedThreadEntry() {
  TCrashThreadInfo entry = TCrashThreadsList::NewItem();
  entry.CallerID = KernelThreadIDOfCaller();
  entry.CallerStackDump = CopyOfCallerStack(CallerStackPointer());
  return entry;
}

uint32_t RegisterCurrentThread(TCrashThreadInfo entry) {
  const TCrashThreadInfo own = CurrentThreadEntry();
  entry.ID = own.ID;
  entry.Handle = own.Handle;
  entry.TopOfStack = own.TopOfStack;
  if (TCrashThreadsList* known = KnownThreads) {
    known->PurgeList();
    known->Add(std::move(entry));
  }
  return own.ID;
}

TCrashThread::TCrashThread(std::function<void()> work) {
  TCrashThreadInfo entry = NewStartedThreadEntry();
  entry.Thread = this;

  std::promise<uint32_t> registered;
  std::future<uint32_t> threadID = registered.get_future();
  // It registers itself, with its own entry.
  const TLibraryThreadStart own;
  fThread = std::thread([entry = std::move(entry), work = std::move(work),
                         registered = std::move(registered)]() mutable {
    TCrashThreadsList* known = KnownThreads;
    registered.set_value(RegisterCurrentThread(std::move(entry)));
    RunWork(work);
    if (known) known->RemoveCurrentThread();
  });
  fThreadID = threadID.get();
}

TCrashThread::~TCrashThread() { Join(); }

void TCrashThread::Join() {
  if (fThread.joinable()) fThread.join();
}

}  // namespace qm::crashreport
