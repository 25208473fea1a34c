// The handled-exception report and the hook on the end-of-catch routine.
#include "crashreport/capture/intercept_handled.h"

#include <atomic>
#include <exception>

#include "crashreport/capture/hook_runtime.h"
#include "crashreport/capture/intercept_handler.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/intercept_terminate.h"
#include "crashreport/capture/intercept_thread_state.h"
#include "crashreport/capture/intercept_throw.h"
#include "crashreport/capture/manager_options.h"
#include "crashreport/capture/options_ex.h"
#include "crashreport/capture/safety_objects.h"
#include "crashreport/capture/utils_modules.h"

namespace qm::crashreport {
namespace {

// What the hook calls on to: the runtime's routine as it was.
std::atomic<const void*> gRuntimeEndCatch{nullptr};

// Set while this thread decides or reports: the catch blocks the report
// runs end too, and must pass straight through.
thread_local bool tBusy = false;

bool OptionsCatchHandledExceptions() {
  try {
    return CurrentCrashLogOptions().BehaviourOptions().Contains(TBehaviourOption::boCatchHandledExceptions);
  } catch (const ECrashLogAssertion&) {
    return false;
  }
}

bool HandledExceptionsWanted() { return IsHandlingEnabledForThread() && OptionsCatchHandledExceptions(); }

bool AlreadyReportedAsUnhandled(const void* obj, uintptr_t addr) {
  const TThreadRaiseState& state = ThreadRaiseState();
  return state.LastUnhandledAddress == addr && state.LastUnhandledClassName == SafeClassName(obj);
}

// Entered by a jump from the runtime's routine, as the routine itself.
void HookedEndCatch() {
  ReportHandledException();
  reinterpret_cast<void (*)()>(const_cast<void*>(gRuntimeEndCatch.load()))();
}

}  // namespace

bool IsHandledExceptionToReport(const void* obj, uintptr_t addr) {
  return HandledExceptionsWanted() && !AlreadyReportedAsUnhandled(obj, addr);
}

void ReportHandledException() {
  // A catch block left by a rethrow ends while its exception is uncaught
  // again: it was not handled.
  if (tBusy || !LibraryActive || std::uncaught_exceptions() > 0)
    return;
  const TThreadRaiseState& state = ThreadRaiseState();
  if (state.InHandling || state.InsideLibraryHandling)
    return;
  tBusy = true;
  struct TLeave {
    ~TLeave() { tBusy = false; }
  } leave;
  // Every catch block of the process ends here: most leave at once.
  if (!HandledExceptionsWanted())
    return;
  const std::exception_ptr current = std::current_exception();
  std::exception_ptr substitute;
  const void* obj = CurrentExceptionObject(current, substitute);
  if (obj == nullptr || !IsHandleableException(obj))
    return;
  const TThrowSite& site = LastThrowSite();
  const bool noted = site.FrameCount != 0 && (substitute != nullptr || site.Thrown == ThrownObjectAddress(obj));
  const uintptr_t addr = noted ? ThrowAddress(site) : 0;
  if (!IsHandledExceptionToReport(obj, addr))
    return;
  TRaisedException raised;
  raised.Obj = obj;
  raised.Addr = addr;
  raised.Handled = true;
  raised.ModuleHandle = LibraryModuleHandle();
  HandleRaisedException(raised);
}

bool InstallEndCatchHook() {
  return HookRuntimeExceptionRoutine("__cxa_end_catch", reinterpret_cast<const void*>(&HookedEndCatch),
                                     gRuntimeEndCatch);
}

}  // namespace qm::crashreport
