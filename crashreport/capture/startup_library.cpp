// Start-up and shut-down of the library's process-wide state.
#include "crashreport/capture/startup_library.h"

#include <memory>
#include <mutex>
#include <stdexcept>

#include "crashreport/capture/debuginfo_libraryunits.h"
#include "crashreport/capture/events_notify.h"
#include "crashreport/capture/freeze_watchdog.h"
#include "crashreport/capture/hook_lists.h"
#include "crashreport/capture/hook_mappings.h"
#include "crashreport/capture/hook_threads.h"
#include "crashreport/capture/intercept_exceptions.h"
#include "crashreport/capture/intercept_handled.h"
#include "crashreport/capture/intercept_raise_facts.h"
#include "crashreport/capture/intercept_signals.h"
#include "crashreport/capture/intercept_state.h"
#include "crashreport/capture/intercept_terminate.h"
#include "crashreport/capture/intercept_throw.h"
#include "crashreport/capture/leak_report.h"
#include "crashreport/capture/lists_crashthread.h"
#include "crashreport/capture/lists_runtime.h"
#include "crashreport/capture/manager_exception_manager.h"
#include "crashreport/capture/manager_options.h"
#include "crashreport/capture/options_ex.h"
#include "crashreport/capture/options_shared.h"
#include "crashreport/capture/safety_internalerror.h"
#include "crashreport/capture/safety_lasterror.h"
#include "crashreport/capture/safety_reserve.h"
#include "crashreport/capture/startup_facts.h"
#include "crashreport/capture/wire_library_services.h"

namespace qm::crashreport {
namespace {

std::mutex gStepHookLock;
TUnitStepErrorHook gStepErrorHook;

std::mutex gStartCountLock;
int gStartCount = 0;

TUnitStepErrorHook StepErrorHook() {
  std::lock_guard lock(gStepHookLock);
  return gStepErrorHook;
}

[[noreturn]] void FailStep(const std::string& name, const std::string& message, void (*step)()) {
  if (const TUnitStepErrorHook hook = StepErrorHook()) {
    hook(name + " (Address: " + AddressHex(reinterpret_cast<uintptr_t>(step)) + ")");
    throw EAbort();
  }
  throw std::runtime_error("Critical error at: \"" + name + "\"\r\nError: \"" + message + "\".");
}

}  // namespace

void RunUnitStepGuarded(void (*step)(), const std::string& name) {
  try {
    step();
  } catch (const std::exception& failure) {
    FailStep(name, failure.what(), step);
  } catch (...) {
    FailStep(name, "General internal error.", step);
  }
}

void SetUnitStepErrorHook(TUnitStepErrorHook hook) {
  std::lock_guard lock(gStepHookLock);
  gStepErrorHook = std::move(hook);
}

void LibraryStartUp() {
  {
    std::lock_guard lock(gStartCountLock);
    if (gStartCount++ > 0)
      return;
  }
  SetUnitStepErrorHook([](const std::string& text) { ReportInternalError(text); });
  LibraryActive = true;
  HandleInRaisingThread = false;
  NoteStartFacts();
  ResetLibraryEvents();
  AllocateRaiseStackDump();

  OpenLibrarySharedOptionsArea();
  ModuleRegistrationHooks().CreateOptions = [](const std::string& fileName) {
    return std::make_shared<TCrashModuleOptionsEx>(fileName);
  };
  // Before the lists: the program's own module registers with its debug
  // data, and its options already steer the watchdog.
  InstallLibraryServices();
  CreateRuntimeLists();
  BuildLibraryUnitNames();
  ClearLastLibraryError();
  LibraryActivitySwitch = true;
  // Made now: the signal handler must find it built.
  HandlerLock();

  ReserveOutOfMemoryArea();
  {
    // The hooks placed on one reading of the process's mappings: they
    // patch the runtime's code and the program's imports, which nothing
    // else maps or protects meanwhile.
    const TMappingsBatch hooksPlaced;
    // Hooks that cannot be placed leave their routines alone: uncaught
    // exceptions still reach the terminate handler.
    StartThrowRecording();
    InstallEndCatchHook();
    InstallTerminateHandler();
    ThreadExceptionHandler() = HandleEscapedThreadException;
    InstallFatalSignalHandlers();
    InstallThreadHooks();
  }
  StartFreezeWatchdog();
}

void LibraryShutDown() {
  {
    std::lock_guard lock(gStartCountLock);
    if (gStartCount == 0 || --gStartCount > 0)
      return;
  }
  // Waits for a report in progress.
  HandlerLock().lock();
  HandlerLock().unlock();

  StopFreezeWatchdog();
  // For the leak report, made after the last unit has stopped.
  SaveLeakOptionsFile(CurrentCrashLogOptions());
  RemoveFatalSignalHandlers();
  ThreadExceptionHandler() = nullptr;
  RemoveTerminateHandler();
  StopThrowRecording();
  ReleaseOutOfMemoryArea();
  ResetLibraryEvents();
  LibraryActivitySwitch = false;
  FreeRuntimeLists();
  FreeLibraryUnitNames();
  RemoveLibraryServices();
  ModuleRegistrationHooks().CreateOptions = nullptr;
  CloseLibrarySharedOptionsArea();
  LibraryActive = false;
  ReleaseRaiseStackDump();
  SetUnitStepErrorHook(nullptr);
}

void StartCrashLogLibrary() {
  RunUnitStepGuarded(InitHookLists, "EHook.Init");
  RunUnitStepGuarded(LibraryStartUp, "ExceptionLog.Init");
}

// The hooks go last: until then they only pass calls on.
void StopCrashLogLibrary() {
  RunUnitStepGuarded(LibraryShutDown, "ExceptionLog.Done");
  RunUnitStepGuarded(RemoveAllHooks, "EHook.Done");
}

}  // namespace qm::crashreport
