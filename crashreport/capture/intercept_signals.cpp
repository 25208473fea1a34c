// Fatal-signal handlers and the thread that reports for them.
#include "crashreport/capture/intercept_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>

#include "crashreport/capture/hook_threads.h"
#include "crashreport/capture/intercept_exceptions.h"
#include "crashreport/capture/intercept_handler.h"
#include "crashreport/capture/intercept_raise_facts.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/intercept_thread_state.h"
#include "crashreport/capture/utils_modules.h"
#include "platform/rt/files.h"

namespace qm::crashreport {
namespace {

constexpr std::array<int, 6> kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};
constexpr std::size_t kAlternateStackSize = 64 * 1024;
// A fault this close to the stack's limit is an overflow.
constexpr uintptr_t kStackGuardReach = 64 * 1024;

// What a faulting thread hands to the handling thread. One at a time: the
// first fault ends the process, so the others wait their turn.
struct TSignalRequest {
  TCpuContext context;
  TOsExceptionRecord record;
  uint32_t threadID = 0;
  uintptr_t stackTop = 0;
  alignas(std::max_align_t) unsigned char storage[kOsExceptionStorageSize];
  EExternal* exception = nullptr;
};

TSignalRequest gRequest;
std::atomic<bool> gRequestBusy{false};
int gRequestPipe[2] = {-1, -1};
int gReplyPipe[2] = {-1, -1};
std::atomic<bool> gInstalled{false};
std::atomic<uint32_t> gHandlingThreadID{0};
std::thread gHandlingThread;
struct sigaction gPrevious[kFatalSignals.size()];

thread_local TStackBounds tStackBounds;
thread_local bool tInFatalSignal = false;
thread_local std::unique_ptr<char[]> tAlternateStack;

// Moves every byte through transfer (read or write), going on after an
// interrupting signal; safe inside a signal handler.
template <typename TByte, typename TTransfer>
bool TransferAll(int fd, TByte* at, std::size_t size, TTransfer transfer) {
  while (size > 0) {
    const ssize_t n = transfer(fd, at, size);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    at += n;
    size -= std::size_t(n);
  }
  return true;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  return TransferAll(fd, static_cast<const char*>(data), size,
                     [](int f, const char* p, std::size_t n) { return write(f, p, n); });
}

bool ReadAll(int fd, void* data, std::size_t size) {
  return TransferAll(fd, static_cast<char*>(data), size,
                     [](int f, char* p, std::size_t n) { return read(f, p, n); });
}

int IndexOfSignal(int signo) {
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
    if (kFatalSignals[i] == signo)
      return int(i);
  return -1;
}

// The signal is raised again with the given action; it is blocked while
// the handler runs and arrives as soon as the handler returns.
void ReraiseWith(int signo, const struct sigaction* action) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigaction(signo, action ? action : &fallback, nullptr);
  raise(signo);
}

void PassOn(int signo) {
  const int index = IndexOfSignal(signo);
  ReraiseWith(signo, index >= 0 ? &gPrevious[index] : nullptr);
}

void FatalSignalHandler(int signo, siginfo_t* info, void* ucontext) {
  const int savedErrno = errno;
  const uint32_t thread = CurrentThreadID();
  if (tInFatalSignal || !LibraryActive || !gInstalled || thread == gHandlingThreadID ||
      HandlerLock().HeldByCallingThread() || ThreadRaiseState().InsideLibraryHandling) {
    PassOn(signo);
    errno = savedErrno;
    return;
  }
  tInFatalSignal = true;
  bool idle = false;
  while (!gRequestBusy.compare_exchange_weak(idle, true)) {
    idle = false;
    const timespec pause{0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  gRequest.context = CpuContextFromSignal(ucontext);
  gRequest.record = OsExceptionRecordFromSignal(*info, gRequest.context);
  gRequest.threadID = thread;
  gRequest.stackTop = tStackBounds.top;
  const uintptr_t fault = gRequest.record.FaultAddress;
  const bool overflow = signo == SIGSEGV && tStackBounds.limit != 0 && fault + kStackGuardReach >= tStackBounds.limit &&
                        fault < tStackBounds.limit + kStackGuardReach;
  gRequest.exception = MakeOsException(gRequest.storage, gRequest.record, overflow);

  TSignalRequest* request = &gRequest;
  char done = 0;
  if (WriteAll(gRequestPipe[1], &request, sizeof request))
    ReadAll(gReplyPipe[0], &done, 1);
  ReraiseWith(signo, nullptr);
  errno = savedErrno;
}

void ReportFromHandlingThread(const TSignalRequest& request) {
  TRaisedException raised;
  raised.Obj = request.exception;
  raised.Addr = request.record.ExceptionAddress;
  raised.Context = &request.context;
  raised.ExceptionRecord = &request.record;
  raised.StackPoint = uintptr_t(request.context.Rsp);
  raised.TopOfStack = request.stackTop;
  raised.ReportedThreadID = request.threadID;
  raised.ModuleHandle = LibraryModuleHandle();
  RecordRaisedException(raised.Obj, raised.Addr, false);
  try {
    HandleRaisedException(raised);
  } catch (...) {
    // The process ends after this report whatever happened in it.
  }
  // The signal ends the run without its normal end, which would remove it.
  platform::RemovePrivateTempFolderIfEmpty();
}

void HandlingThreadLoop() {
  gHandlingThreadID = CurrentThreadID();
  for (;;) {
    TSignalRequest* request = nullptr;
    if (!ReadAll(gRequestPipe[0], &request, sizeof request) || request == nullptr)
      return;
    ReportFromHandlingThread(*request);
    const char done = 1;
    WriteAll(gReplyPipe[1], &done, 1);
  }
}

void ClosePipes() {
  for (int* fd : {&gRequestPipe[0], &gRequestPipe[1], &gReplyPipe[0], &gReplyPipe[1]}) {
    if (*fd >= 0)
      close(*fd);
    *fd = -1;
  }
}

}  // namespace

void PrepareThreadForSignals() {
  tStackBounds = CurrentStackBounds();
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) && current.ss_sp != nullptr)
    return;
  tAlternateStack = std::make_unique<char[]>(kAlternateStackSize);
  stack_t alternate{};
  alternate.ss_sp = tAlternateStack.get();
  alternate.ss_size = kAlternateStackSize;
  sigaltstack(&alternate, nullptr);
}

bool InstallFatalSignalHandlers() {
  if (gInstalled)
    return true;
  if (pipe2(gRequestPipe, O_CLOEXEC) != 0 || pipe2(gReplyPipe, O_CLOEXEC) != 0) {
    ClosePipes();
    return false;
  }
  try {
    const TLibraryThreadStart own;
    gHandlingThread = std::thread(HandlingThreadLoop);
  } catch (...) {
    ClosePipes();
    return false;
  }
  PrepareThreadForSignals();
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    struct sigaction action {};
    action.sa_sigaction = FatalSignalHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(kFatalSignals[i], &action, &gPrevious[i]);
  }
  gInstalled = true;
  return true;
}

void RemoveFatalSignalHandlers() {
  if (!gInstalled.exchange(false))
    return;
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
    sigaction(kFatalSignals[i], &gPrevious[i], nullptr);
  TSignalRequest* stop = nullptr;
  WriteAll(gRequestPipe[1], &stop, sizeof stop);
  if (gHandlingThread.joinable())
    gHandlingThread.join();
  gHandlingThreadID = 0;
  ClosePipes();
}

}  // namespace qm::crashreport
