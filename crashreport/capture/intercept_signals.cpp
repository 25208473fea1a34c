// Fatal-signal handlers and the thread that reports for them.
#include "crashreport/capture/intercept_signals.h"

#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <sys/mman.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <atomic>
#include <cerrno>
#include <functional>
#include <memory>
#include <thread>

#include "crashreport/capture/hook_threads.h"
#include "crashreport/capture/intercept_exceptions.h"
#include "crashreport/capture/intercept_handler.h"
#include "crashreport/capture/intercept_raise_facts.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/intercept_throw.h"
#include "crashreport/capture/intercept_thread_state.h"
#include "crashreport/capture/utils_modules.h"
#include "platform/rt/files.h"

namespace qm::crashreport {
namespace {

constexpr std::array<int, 6> kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};
constexpr std::size_t kAlternateStackSize = 64 * 1024;
// The main thread may show the report's dialogs while it waits in the
// handler, on the alternate stack: room for the window layer's drawing.
constexpr std::size_t kMainAlternateStackSize = 8 * 1024 * 1024;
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

// A thread stopped in a fault of the program's own code may run steps the
// report hands it (its dialogs): the thread, the pipe that carries a step
// and the one that says it ran.
std::atomic<uint32_t> gStepsThread{0};
int gStepPipe[2] = {-1, -1};
int gStepDonePipe[2] = {-1, -1};
// The main program's code, where a fault leaves the libraries' state (the
// allocator's, the screen's) as it was between two calls into them.
uintptr_t gProgramCodeStart = 0;
uintptr_t gProgramCodeEnd = 0;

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

// The unwinder's table lookup (exported by the runtime's unwinder, not
// declared by its public header): the frame-description entry of the code
// at pc, null when the code has none.
struct TUnwindBases {
  void* text;
  void* data;
  void* function;
};
extern "C" const void* _Unwind_Find_FDE(void* pc, TUnwindBases* bases);

// An arithmetic fault raised by the processor in code the unwinder can
// leave: it wrote nothing, so the program may go on once the fault has been
// reported. Faults sent by another process, and every other fatal signal,
// end the run.
bool BecomesException(int signo, const siginfo_t& info, uintptr_t instruction) {
  if (signo != SIGFPE || info.si_code <= 0 || instruction == 0)
    return false;
  TUnwindBases bases{};
  return _Unwind_Find_FDE(reinterpret_cast<void*>(instruction), &bases) != nullptr;
}

// Turns the fault into the runtime's exception, thrown from here through
// the signal's frame as if the faulting instruction had thrown it: the
// program's handlers (in the end the main loop's) catch it and hand it to
// the library, which reports it with the processor state and stack noted
// now. A function with cleanups of its own must be built so that its
// faulting instructions may throw; otherwise the runtime ends the run
// through its terminate handler, which reports it.
[[noreturn]] void ThrowFaultAsException(const TCpuContext& context, const TOsExceptionRecord& record) {
  TThreadRaiseState& state = ThreadRaiseState();
  state.RaiseContext = context;
  state.RaiseExceptionRecord = record;
  state.StackPoint = uintptr_t(context.Rsp);
  state.RaiseStackPosition = uintptr_t(context.Rsp);
  SaveRaiseStackDump(record.ExceptionAddress, false);
  // The handler is left by the unwinder, not by a return that would give
  // the signal back: later faults must not find it blocked.
  sigset_t fault;
  sigemptyset(&fault);
  sigaddset(&fault, record.SignalNumber);
  pthread_sigmask(SIG_UNBLOCK, &fault, nullptr);
  NoteFaultToThrow(record.ExceptionAddress);
  ThrowArithmeticException(record);
}

// Waits for the handling thread's reply, running the steps it hands over
// meanwhile when the thread takes them.
void WaitForReply(bool takesSteps) {
  for (;;) {
    pollfd ends[2] = {{gReplyPipe[0], POLLIN, 0}, {gStepPipe[0], POLLIN, 0}};
    const int ready = poll(ends, takesSteps ? 2 : 1, -1);
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready < 0 || (ends[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      char done = 0;
      ReadAll(gReplyPipe[0], &done, 1);
      return;
    }
    const std::function<void()>* step = nullptr;
    if (!ReadAll(gStepPipe[0], &step, sizeof step))
      return;
    try {
      (*step)();
    } catch (...) {
      // A failing step must not end the report.
    }
    const char ran = 1;
    WriteAll(gStepDonePipe[1], &ran, 1);
  }
}

void FatalSignalHandler(int signo, siginfo_t* info, void* ucontext) {
  const int savedErrno = errno;
  const uint32_t thread = CurrentThreadID();
  if (tInFatalSignal || !LibraryActive || !gInstalled || thread == gHandlingThreadID ||
      ThreadRaiseState().InsideLibraryHandling) {
    PassOn(signo);
    errno = savedErrno;
    return;
  }
  // A thread that waits for its own report (a command run from the report's
  // dialog) may still throw the fault: the report of it waits for the first.
  if (const TCpuContext context = CpuContextFromSignal(ucontext);
      BecomesException(signo, *info, context.ContextFlags != 0 ? uintptr_t(context.Rip) : 0)) {
    errno = savedErrno;
    ThrowFaultAsException(context, OsExceptionRecordFromSignal(*info, context));
  }
  if (HandlerLock().HeldByCallingThread()) {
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

  const bool takesSteps = info->si_code > 0 && gRequest.record.ExceptionAddress >= gProgramCodeStart &&
                          gRequest.record.ExceptionAddress < gProgramCodeEnd;
  if (takesSteps)
    gStepsThread = thread;
  TSignalRequest* request = &gRequest;
  if (WriteAll(gRequestPipe[1], &request, sizeof request))
    WaitForReply(takesSteps);
  gStepsThread = 0;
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

// The bounds of the main program's executable segments.
void NoteProgramCode() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // The main program comes first, without a name.
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& segment = info->dlpi_phdr[i];
          if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0)
            continue;
          const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
          if (gProgramCodeStart == 0 || start < gProgramCodeStart)
            gProgramCodeStart = start;
          gProgramCodeEnd = std::max<uintptr_t>(gProgramCodeEnd, start + segment.p_memsz);
        }
        return 1;
      },
      nullptr);
}

void ClosePipes() {
  for (int* fd : {&gRequestPipe[0], &gRequestPipe[1], &gReplyPipe[0], &gReplyPipe[1], &gStepPipe[0],
                  &gStepPipe[1], &gStepDonePipe[0], &gStepDonePipe[1]}) {
    if (*fd >= 0)
      close(*fd);
    *fd = -1;
  }
}

}  // namespace

void PrepareThreadForSignals() {
  tStackBounds = CurrentStackBounds();
  const bool main = CurrentThreadID() == MainThreadID();
  const std::size_t size = main ? kMainAlternateStackSize : kAlternateStackSize;
  stack_t current{};
  // One that a checking runtime gave the main thread is too small for the
  // dialogs.
  if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) && current.ss_sp != nullptr &&
      (!main || current.ss_size >= size))
    return;
  stack_t alternate{};
  alternate.ss_size = size;
  if (main) {
    // Mapped, not allocated: untouched pages cost nothing, and whoever
    // unmaps the thread's alternate stack at its end may unmap it.
    alternate.ss_sp = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (alternate.ss_sp == MAP_FAILED)
      return;
  } else {
    // Not cleared: as the main thread's, its pages are taken only when a
    // signal comes, instead of each faulted in as every thread starts.
    tAlternateStack = std::make_unique_for_overwrite<char[]>(size);
    alternate.ss_sp = tAlternateStack.get();
  }
  sigaltstack(&alternate, nullptr);
}

bool InstallFatalSignalHandlers() {
  if (gInstalled)
    return true;
  if (pipe2(gRequestPipe, O_CLOEXEC) != 0 || pipe2(gReplyPipe, O_CLOEXEC) != 0 ||
      pipe2(gStepPipe, O_CLOEXEC) != 0 || pipe2(gStepDonePipe, O_CLOEXEC) != 0) {
    ClosePipes();
    return false;
  }
  NoteProgramCode();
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

bool RunInFaultedThread(uint32_t threadID, const std::function<void()>& step) {
  if (threadID == 0 || gStepsThread != threadID)
    return false;
  const std::function<void()>* handed = &step;
  if (!WriteAll(gStepPipe[1], &handed, sizeof handed))
    return false;
  char ran = 0;
  return ReadAll(gStepDonePipe[0], &ran, 1);
}

}  // namespace qm::crashreport
