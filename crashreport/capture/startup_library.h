// Starting and stopping the library. The program starts it as the first
// thing it does and stops it as the last, each time through a guarded unit
// step: from start-up to shut-down every uncaught exception and every fatal
// signal is reported, and the program's options object exists for it to
// set its output folder on.
//
// Start and stop are counted: only the first start and the matching last
// stop do their work.
#pragma once

#include <functional>
#include <string>

namespace qm::crashreport {

// Runs one start or stop step. When the step throws, the internal-error
// hook (when set) is told "name (Address: step's address)" and EAbort is
// thrown; without the hook the step ends with a std::runtime_error whose
// text is "Critical error at: "name"\r\nError: "message"." (message
// "General internal error." for anything but a std::exception).
void RunUnitStepGuarded(void (*step)(), const std::string& name);
using TUnitStepErrorHook = std::function<void(const std::string& text)>;
void SetUnitStepErrorHook(TUnitStepErrorHook hook);

// The main unit's two steps. The executable counts as carrying library
// data: its options start with their built-in defaults. Start-up installs
// the library's own services (wire_library_services.h) and starts the
// freeze watchdog when the options ask for it; shut-down stops the watchdog
// first and takes the services back after the lists are freed.
void LibraryStartUp();
void LibraryShutDown();

// The hook lists' step "EHook.Init" and LibraryStartUp as the step
// "ExceptionLog.Init"; LibraryShutDown as "ExceptionLog.Done", then every
// hook undone as "EHook.Done".
void StartCrashLogLibrary();
void StopCrashLogLibrary();

}  // namespace qm::crashreport
