// The front door of the library: every exception that nobody will catch,
// and every exception the program's own catch-all hands over, reaches
// HandleRaisedException. It serialises all handling in the process under
// HandlerLock and runs the central handler, as a rule in a handling thread
// of its own (a TExceptionThread) while the raising thread waits, running
// any step the handler posts back to it through RunInRaisingThread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "crashreport/capture/intercept_os_records.h"
#include "crashreport/capture/utils_modules.h"

namespace qm::crashreport {

class TCrashStackList;

enum class TRaiserType : uint8_t { rtUnknown, rtLocal, rtWeb };
enum class TAsynchronousException : uint8_t { aeNone, aeSafeCall, aeSynchronize };

// The per-exception facts handed to the central handler.
struct TExceptNotifyParams {
  bool Handled = false;  // caught by the program's own handler
  const TCpuContext* Context = nullptr;
  const TOsExceptionRecord* ExceptionRecord = nullptr;
  uintptr_t TopOfStack = 0;
  uintptr_t StackPoint = 0;
  uint32_t ThreadID = 0;
  std::string ActiveControlClass;
  std::string ActiveControlText;
  // The focused window itself, whose frame the screenshot draws; 0 when
  // unknown.
  uintptr_t ActiveControlWindow = 0;
};

// One exception handed to HandleRaisedException; zero members take their
// defaults (the calling thread's stack top, raise context and record).
struct TRaisedException {
  const void* Obj = nullptr;
  uintptr_t Addr = 0;
  bool IsFrameworkException = false;
  uintptr_t TopOfStack = 0;
  uintptr_t StackPoint = 0;
  const TCpuContext* Context = nullptr;
  const TOsExceptionRecord* ExceptionRecord = nullptr;
  TRaiserType RaiserType = TRaiserType::rtUnknown;
  TModuleHandle ModuleHandle = 0;
  TAsynchronousException AsynchronousException = TAsynchronousException::aeNone;
  bool Handled = false;
  // The thread the exception is reported in, when it is not the caller:
  // the main thread for a freeze, or a thread stopped in a fatal signal
  // that cannot run posted steps. The handler then runs in the caller.
  uint32_t ReportedThreadID = 0;
  // Rows reported instead of a stack built from the raising thread (a leak
  // report's); not owned, alive while the exception is handled.
  const TCrashStackList* CallStack = nullptr;
};

// What the central handler is given, and the handler itself (installed by
// the part of the library that builds reports). Its result: true passes
// the exception on to the program's own handling.
struct TCentralHandlerCall {
  const void* Obj = nullptr;
  uintptr_t Addr = 0;
  bool IsFrameworkException = false;
  TExceptNotifyParams Params;
  TRaiserType RaiserType = TRaiserType::rtUnknown;
  TModuleHandle ModuleHandle = 0;
  TAsynchronousException AsynchronousException = TAsynchronousException::aeNone;
  const TCrashStackList* CallStack = nullptr;  // as TRaisedException's
};
using TCentralExceptionHandler = std::function<bool(const TCentralHandlerCall& call)>;
void SetCentralExceptionHandler(TCentralExceptionHandler handler);

// What the handling layer asks of the layers above it; empty members do
// nothing. FocusedControl fills the active-control facts; PumpWhileWaiting
// lets the waiting main thread process paint messages (input is dropped);
// AfterRaisingThreadStep runs after each RunInRaisingThread step (the
// report's duplicate check).
struct THandlingHooks {
  std::function<void(std::string& className, std::string& text, uintptr_t& window)> FocusedControl;
  std::function<void()> PumpWhileWaiting;
  std::function<void()> AfterRaisingThreadStep;
};
THandlingHooks& HandlingHooks();

// True: pass the exception on to the program's own handling; false: the
// library dealt with it (or swallowed a second exception raised while this
// thread was already handling one).
bool HandleRaisedException(const TRaisedException& raised);

// The common road of an exception that will not be caught: notes it,
// copies the raising stack and hands it to HandleRaisedException when
// handling is enabled and the object is a handleable exception. Never
// nests in one thread; keeps errno.
bool GeneralRaiseHandler(const void* obj, uintptr_t addr, bool isFrameworkException);

// Runs proc in the thread that raised the exception when that thread waits
// for a separate handling thread, otherwise in place. Anything proc throws
// is swallowed: a failing event handler does not end the report. After
// the step, the report's options take in what handlers of other modules
// published for them.
void RunInRaisingThread(const std::function<void()>& proc);

// Set while the leak report is handled, after every other unit has
// stopped: the raising-thread steps (event handlers of those units) are
// then skipped.
void SetLeakReportRunning(bool running);
bool LeakReportRunning();

// After each handling: forgets the raise notes and the thread's raise
// context and record, and the active exception record.
void ClearRaiseState();

}  // namespace qm::crashreport
