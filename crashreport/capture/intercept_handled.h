// Handled exceptions: with boCatchHandledExceptions in the library's
// options, every exception that a catch block of the program deals with is
// reported once that block ends, marked as handled, with the call stack of
// its throw. An exception already reported as unhandled in the thread is
// not reported again. The runtime's end-of-catch routine is replaced for
// the whole program to see the end of each catch block.
#pragma once

namespace qm::crashreport {

// Reports the calling thread's current exception when the options ask for
// it; nothing while the library itself handles an exception.
void ReportHandledException();

}  // namespace qm::crashreport
