// Handled exceptions: with boCatchHandledExceptions in the library's
// options, every exception that a catch block of the program deals with is
// reported once that block ends, marked as handled, with the call stack of
// its throw. An exception already reported as unhandled in the thread is
// not reported again. The runtime's end-of-catch routine is hooked
// (hook_runtime.h) to see the end of each catch block, whichever module's.
#pragma once

#include <cstdint>

namespace qm::crashreport {

// Whether a handled exception, its object and raise address, is reported:
// the options ask for it, handling is on for the calling thread, and it is
// not the exception this thread has already handed over as unhandled (the
// same class at the same address).
bool IsHandledExceptionToReport(const void* obj, uintptr_t addr);

// Reports the calling thread's current exception when the options ask for
// it; nothing while the library itself handles an exception.
void ReportHandledException();

// Hooks the runtime's end-of-catch routine, when not hooked yet: the
// report comes first, while the exception is still the current one. False
// when the routine cannot be hooked; handled exceptions are not reported
// then.
bool InstallEndCatchHook();

}  // namespace qm::crashreport
