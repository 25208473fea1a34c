// HandleRaisedException, the handling thread and the raising thread's wait.
#include "crashreport/capture/intercept_handler.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "crashreport/capture/events_record.h"
#include "crashreport/capture/hook_threads.h"
#include "crashreport/capture/intercept_raise_facts.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/intercept_thread_state.h"
#include "crashreport/capture/intercept_throw.h"
#include "crashreport/capture/manager_options.h"
#include "crashreport/capture/options_module.h"
#include "crashreport/capture/options_shared.h"
#include "crashreport/capture/safety_hooks.h"
#include "crashreport/capture/safety_internalerror.h"
#include "crashreport/capture/safety_lasterror.h"
#include "crashreport/capture/safety_objects.h"
#include "crashreport/capture/safety_reserve.h"

namespace qm::crashreport {
namespace {

constexpr auto kPumpInterval = std::chrono::milliseconds(10);

std::mutex gCentralHandlerLock;
TCentralExceptionHandler gCentralHandler;

TCentralExceptionHandler InstalledCentralHandler() {
  std::lock_guard lock(gCentralHandlerLock);
  return gCentralHandler;
}

// The meeting point of a raising thread that waits and the handling thread
// that may post a step to it.
struct TRaisingThreadChannel {
  std::mutex lock;
  std::condition_variable changed;
  bool waiting = false;
  uint32_t waitingThread = 0;
  const std::function<void()>* pending = nullptr;
};

TRaisingThreadChannel& Channel() {
  static TRaisingThreadChannel channel;
  return channel;
}

// False when proc failed; a failing step must not end the report.
bool RunSwallowing(const std::function<void()>& proc) {
  try {
    proc();
    return true;
  } catch (...) {
    return false;
  }
}

// The central handler's result; a handler that fails leaves the exception
// to the program's own handling and becomes an internal-error report.
bool RunCentralHandler(const TCentralHandlerCall& call) {
  const TCentralExceptionHandler handler = InstalledCentralHandler();
  if (!handler)
    return true;
  TThreadRaiseState& state = ThreadRaiseState();
  const bool wasInside = state.InsideLibraryHandling;
  state.InsideLibraryHandling = true;
  bool result = true;
  try {
    result = handler(call);
  } catch (...) {
    ReportInternalError("CentralExceptionHandler");
    result = true;
  }
  state.InsideLibraryHandling = wasInside;
  return result;
}

// One exception handled in a thread of its own while the raising thread
// waits; joined, never killed.
class TExceptionThread {
public:
  explicit TExceptionThread(TCentralHandlerCall call) : fCall(std::move(call)) {}
  ~TExceptionThread() {
    if (fThread.joinable())
      fThread.join();
  }
  TExceptionThread(const TExceptionThread&) = delete;
  TExceptionThread& operator=(const TExceptionThread&) = delete;

  // False when no thread could be started.
  bool Start() {
    try {
      const TLibraryThreadStart own;
      fThread = std::thread([this] { Execute(); });
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }
  // Read and written under the channel's lock.
  bool FExecuting = true;
  bool Result() const { return fResult; }
  void Join() { fThread.join(); }

private:
  void Execute() {
    fResult = RunCentralHandler(fCall);
    TRaisingThreadChannel& channel = Channel();
    {
      std::lock_guard lock(channel.lock);
      FExecuting = false;
    }
    channel.changed.notify_all();
  }

  TCentralHandlerCall fCall;
  bool fResult = true;
  std::thread fThread;
};

// Waits for the handling thread, running what it posts and, in the main
// thread, letting paint messages through.
bool RunInHandlingThread(const TCentralHandlerCall& call, bool pumpAllowed) {
  TRaisingThreadChannel& channel = Channel();
  TExceptionThread handlingThread(call);
  std::unique_lock lock(channel.lock);
  const bool outerWaiting = channel.waiting;
  const uint32_t outerThread = channel.waitingThread;
  channel.waiting = true;
  channel.waitingThread = CurrentThreadID();
  lock.unlock();
  if (!handlingThread.Start()) {
    // No thread can be had (memory is exhausted): the report is made here.
    lock.lock();
    channel.waiting = outerWaiting;
    channel.waitingThread = outerThread;
    lock.unlock();
    return RunCentralHandler(call);
  }
  lock.lock();
  bool pumps = pumpAllowed && CurrentThreadID() == MainThreadID();
  while (handlingThread.FExecuting) {
    if (channel.pending != nullptr) {
      const std::function<void()>* proc = channel.pending;
      lock.unlock();
      RunSwallowing(*proc);
      lock.lock();
      channel.pending = nullptr;
      channel.changed.notify_all();
      continue;
    }
    const auto pump = HandlingHooks().PumpWhileWaiting;
    if (pumps && pump) {
      lock.unlock();
      // A pump that failed once would fail again at each turn: the rest of
      // the wait does without it.
      pumps = RunSwallowing(pump);
      lock.lock();
      channel.changed.wait_for(lock, kPumpInterval);
    } else {
      channel.changed.wait(lock);
    }
  }
  channel.waiting = outerWaiting;
  channel.waitingThread = outerThread;
  lock.unlock();
  handlingThread.Join();
  return handlingThread.Result();
}

TExceptNotifyParams NotifyParamsFor(const TRaisedException& raised) {
  TThreadRaiseState& state = ThreadRaiseState();
  TExceptNotifyParams params;
  params.Handled = raised.Handled;
  params.Context = raised.Context ? raised.Context : &state.RaiseContext;
  params.ExceptionRecord = raised.ExceptionRecord ? raised.ExceptionRecord : &state.RaiseExceptionRecord;
  params.TopOfStack = raised.TopOfStack ? raised.TopOfStack : CurrentStackBounds().top;
  if (raised.StackPoint != 0)
    params.StackPoint = raised.StackPoint;
  else if (params.Context->ContextFlags != 0 && params.Context->Rsp != 0)
    params.StackPoint = uintptr_t(params.Context->Rsp);
  else
    params.StackPoint = state.StackPoint;
  params.ThreadID = raised.ReportedThreadID ? raised.ReportedThreadID : CurrentThreadID();
  if (const auto focused = HandlingHooks().FocusedControl)
    focused(params.ActiveControlClass, params.ActiveControlText, params.ActiveControlWindow);
  return params;
}

void NoteUnhandled(const TRaisedException& raised) {
  TThreadRaiseState& state = ThreadRaiseState();
  state.LastUnhandledClassName = SafeClassName(raised.Obj).substr(0, kMaxUnhandledClassNameLength);
  state.LastUnhandledAddress = raised.Addr;
}

// A second exception while this thread already handles one cannot be
// reported; it is at least said where a developer looks.
void NoteSwallowedException(const TRaisedException& raised) {
  DebugOutputLine("A second exception (" + SafeClassName(raised.Obj) + " at " + AddressHex(raised.Addr) +
                  ") was raised while the library handled one, and was not reported.");
}

// An exception raised in the thread while it waits for its own report (a
// command run from a report dialog's loop, a timer, a repaint), kept with
// the processor state it was raised in until that report has ended.
struct TDeferredException {
  std::exception_ptr KeepAlive;  // the object stays while the report waits
  TRaisedException Raised;
  TCpuContext Context;
  TOsExceptionRecord ExceptionRecord;
};

thread_local std::deque<TDeferredException> tDeferred;

// Only an exception the program has caught can wait: its object lives as
// long as the kept pointer, not only as long as the handler.
bool DeferUntilHandlingEnds(const TRaisedException& raised) {
  std::exception_ptr current = std::current_exception();
  if (!current || raised.ReportedThreadID != 0)
    return false;
  TThreadRaiseState& state = ThreadRaiseState();
  TDeferredException& deferred = tDeferred.emplace_back();
  deferred.KeepAlive = std::move(current);
  deferred.Raised = raised;
  deferred.Context = raised.Context ? *raised.Context : state.RaiseContext;
  deferred.ExceptionRecord = raised.ExceptionRecord ? *raised.ExceptionRecord : state.RaiseExceptionRecord;
  deferred.Raised.Context = nullptr;
  deferred.Raised.ExceptionRecord = nullptr;
  if (deferred.Raised.StackPoint == 0)
    deferred.Raised.StackPoint = state.StackPoint;
  return true;
}

// Each waiting exception in turn, now that the thread is free to report.
void ReportDeferredExceptions() {
  while (!tDeferred.empty()) {
    TDeferredException deferred = std::move(tDeferred.front());
    tDeferred.pop_front();
    deferred.Raised.Context = &deferred.Context;
    deferred.Raised.ExceptionRecord = &deferred.ExceptionRecord;
    HandleRaisedException(deferred.Raised);
  }
}

// What is published for the report's module now; empty when nothing is.
std::vector<uint8_t> PublishedOptionsBytes(const TCrashExceptionRecord* record) {
  if (record == nullptr || record->CurrentModuleOptions == nullptr)
    return {};
  std::unique_ptr<TSharedOptionsArea> area = OpenSharedOptionsArea(record->CurrentModuleOptions->ModuleHandle(), 0);
  if (!area)
    return {};
  std::vector<uint8_t> bytes = area->ReadPayload();
  CloseSharedOptionsArea(area);
  return bytes;
}

bool HandleOneRaisedException(const TRaisedException& raised, bool pumpAllowed);

}  // namespace

void SetCentralExceptionHandler(TCentralExceptionHandler handler) {
  std::lock_guard lock(gCentralHandlerLock);
  gCentralHandler = std::move(handler);
}

THandlingHooks& HandlingHooks() {
  static THandlingHooks hooks;
  return hooks;
}

bool HandleRaisedException(const TRaisedException& raised) {
  if (!LibraryActive || IsObjectOfClassName(raised.Obj, kAbortClassName))
    return true;
  const bool pumpAllowed = !IsObjectOfClassName(raised.Obj, "EStackOverflow");

  std::lock_guard handlerLock(HandlerLock());
  TThreadRaiseState& state = ThreadRaiseState();
  if (state.InHandling) {
    if (!DeferUntilHandlingEnds(raised))
      NoteSwallowedException(raised);
    return false;
  }
  bool result = true;
  {
    state.InHandling = true;
    struct TLeaveHandling {
      TThreadRaiseState& state;
      ~TLeaveHandling() { state.InHandling = false; }
    } leaveHandling{state};
    result = HandleOneRaisedException(raised, pumpAllowed);
  }
  ReportDeferredExceptions();
  return result;
}

namespace {

bool HandleOneRaisedException(const TRaisedException& raised, bool pumpAllowed) {
  if (!CurrentModuleOptionsActive())
    return true;

  TCentralHandlerCall call;
  call.Obj = raised.Obj;
  call.Addr = raised.Addr;
  call.IsFrameworkException = raised.IsFrameworkException;
  call.Params = NotifyParamsFor(raised);
  call.RaiserType = raised.RaiserType;
  call.ModuleHandle = raised.ModuleHandle ? raised.ModuleHandle : LibraryModuleHandle();
  call.AsynchronousException = raised.AsynchronousException;
  call.CallStack = raised.CallStack;
  if (!raised.Handled)
    NoteUnhandled(raised);
  LastHandledAddress = raised.Addr;

  // The throw's own stack, when this is the exception the thread threw last.
  const TThrowSite& thrown = LastThrowSite();
  if (raised.ReportedThreadID == 0 && raised.Addr != 0 && ThrowAddress(thrown) == raised.Addr)
    PublishReportedThrowSite(&thrown);

  HandleInRaisingThread = IsObjectOfClassName(raised.Obj, "EMemoryLeak") || raised.ReportedThreadID != 0;
  // What the program may have left of memory is not what a report needs.
  const bool reserved = OutOfMemoryAreaReserved();
  ReleaseOutOfMemoryArea();
  const bool result = HandleInRaisingThread ? RunCentralHandler(call) : RunInHandlingThread(call, pumpAllowed);
  ClearRaiseState();
  if (reserved)
    ReserveOutOfMemoryArea();
  return result;
}

}  // namespace

bool GeneralRaiseHandler(const void* obj, uintptr_t addr, bool isFrameworkException) {
  TThreadRaiseState& state = ThreadRaiseState();
  bool idle = false;
  if (!state.RaiseHookBusy.compare_exchange_strong(idle, true))
    return true;
  const int savedErrno = errno;
  struct TLeave {
    TThreadRaiseState& state;
    int savedErrno;
    ~TLeave() {
      state.RaiseHookBusy = false;
      errno = savedErrno;
    }
  } leave{state, savedErrno};

  RecordRaisedException(obj, addr, isFrameworkException);
  if (!IsHandlingEnabledForThread() || !IsHandleableException(obj))
    return true;
  // The address is the throwing call itself, not a return address.
  SaveRaiseStackDump(addr, false);
  if (state.StackPoint == 0)
    state.StackPoint = state.RaiseStackPosition;
  TRaisedException raised;
  raised.Obj = obj;
  raised.Addr = addr;
  raised.IsFrameworkException = isFrameworkException;
  raised.ModuleHandle = LibraryModuleHandle();
  return HandleRaisedException(raised);
}

namespace {
std::atomic<bool> gLeakReportRunning{false};
}  // namespace

void SetLeakReportRunning(bool running) { gLeakReportRunning = running; }
bool LeakReportRunning() { return gLeakReportRunning; }

void RunInRaisingThread(const std::function<void()>& proc) {
  if (LeakReportRunning())
    return;
  TRaisingThreadChannel& channel = Channel();
  const TCrashExceptionRecord* record = ActiveExceptionRecord();
  const std::vector<uint8_t> publishedBefore = PublishedOptionsBytes(record);
  std::unique_lock lock(channel.lock);
  const bool post = record != nullptr && channel.waiting && record->ExceptionThreadID == channel.waitingThread &&
                    CurrentThreadID() != channel.waitingThread;
  if (post) {
    channel.changed.wait(lock, [&] { return channel.pending == nullptr; });
    channel.pending = &proc;
    channel.changed.notify_all();
    channel.changed.wait(lock, [&] { return channel.pending != &proc; });
    lock.unlock();
  } else {
    lock.unlock();
    RunSwallowing(proc);
  }
  if (const auto after = HandlingHooks().AfterRaisingThreadStep)
    RunSwallowing(after);
  // Handlers of other modules may have published changed options. Only a
  // publication made during the step is taken in: an older one would undo
  // what a handler changed in the report's options themselves.
  TCrashExceptionRecord* active = ActiveExceptionRecord();
  if (active && active->CurrentModuleOptions && PublishedOptionsBytes(active) != publishedBefore)
    RunSwallowing([active] { ReadSharedOptions(*active->CurrentModuleOptions); });
}

void ClearRaiseState() {
  NoteRaisedException(nullptr, 0, false);
  TThreadRaiseState& state = ThreadRaiseState();
  state.StackPoint = 0;
  state.RaiseContext.ContextFlags = 0;
  state.RaiseExceptionRecord = TOsExceptionRecord{};
  SetActiveExceptionRecord(nullptr);
  PublishReportedThrowSite(nullptr);
}

}  // namespace qm::crashreport
