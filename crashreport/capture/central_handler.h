// The central exception handler: turns one exception into a report and
// carries out what the options ask for, in a fixed order of steps. It
// chooses the options of the module the exception belongs to, applies the
// exception filters, builds the call stacks and the identifier, pauses the
// threads the options name, builds the report, fires the events, shows the
// dialog (or writes to the console or the web page), asks how to reproduce
// the error, saves and sends the report, resumes the paused threads, and
// ends or restarts the program when that was asked for.
//
// The report side's steps come from TCentralReportSteps (central_steps.h);
// a step not installed is skipped. A step that fails ends the report in an
// internal-error report quoting HandlerStep; paused threads are resumed
// first, whatever failed.
#pragma once

#include "crashreport/capture/intercept_handler.h"

namespace qm::crashreport {

// True: the exception is to be passed on to the program's own handling;
// false: the library dealt with it.
bool CentralExceptionHandler(const TCentralHandlerCall& call);

// Makes CentralExceptionHandler the handler that HandleRaisedException runs.
void InstallCentralExceptionHandler();

}  // namespace qm::crashreport
