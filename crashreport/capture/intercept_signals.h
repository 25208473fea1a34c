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
// An arithmetic fault raised by the processor (a division by zero) is the
// exception: it has changed nothing in memory, so it is thrown from the
// handler as the runtime's exception at the faulting instruction. The
// program's handlers catch it, the library reports it as any other raise
// (its dialogs on the window thread), and the program goes on.
//
// While the faulting thread waits, it runs the steps the report hands it
// (RunInFaultedThread), when the fault came from the processor in the main
// program's code: the libraries' state is then as the program left it
// between two calls, and the thread that owns the windows can show the
// report's dialogs. A fault inside a library gives the dialogs' defaults.
//
// A second fatal signal in the same thread, a fault in the handling thread
// itself, in a thread running the central handler, or in one that holds
// the handler lock is not reported:
// it takes the default course at once instead of waiting on itself.
#pragma once

#include <cstdint>
#include <functional>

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

// Runs step in the thread stopped in a fatal signal, when threadID is that
// thread and it takes steps (see above), and returns once it ran; false,
// without running it, otherwise. Called by the thread that reports.
bool RunInFaultedThread(uint32_t threadID, const std::function<void()>& step);

}  // namespace qm::crashreport
