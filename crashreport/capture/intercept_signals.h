// Fatal signals (a bad memory access, an arithmetic fault, an illegal
// instruction, an abort, a trap). The signal handler runs on an alternate
// stack, so that a stack overflow can still be reported, and does only what
// is safe inside a signal handler: it records the processor state, makes
// the operating-system exception in storage of its own, hands both through
// a pipe to a handling thread started beforehand, and blocks until that
// thread has run the report. Then the signal takes its default course, so
// the process ends as it would have without the library (same signal, same
// core dump).
//
// A second fatal signal in the same thread, a fault in the handling thread
// itself, in a thread running the central handler, or in one that holds
// the handler lock is not reported:
// it takes the default course at once instead of waiting on itself.
#pragma once

namespace qm::crashreport {

// Starts the handling thread, gives the calling thread an alternate stack
// and installs the handlers; false when the thread or pipe cannot be made.
bool InstallFatalSignalHandlers();
// Puts back the previous handlers and stops the handling thread.
void RemoveFatalSignalHandlers();

// Gives the calling thread an alternate signal stack (unless it has one)
// and notes its stack bounds for telling a stack overflow; every thread
// whose faults should be reported calls it once.
void PrepareThreadForSignals();

}  // namespace qm::crashreport
