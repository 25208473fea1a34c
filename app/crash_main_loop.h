// The crash-report library joined to the program's main loop: exceptions
// that escape a message handler are handed to the library's exception
// manager (the program goes on with its next message), and the freeze
// watchdog asks the loop, through a window of its own, whether it still
// answers.
#pragma once

namespace qm::app {

// After the application object exists: the report folder (see
// ChooseCrashReportFolder), the person's crash-report settings
// (crash_report_settings.h), the loop's exception handler, the
// watchdog's probe, and (for the end-to-end tests only) the fault the
// internal test variable asks for. Before it goes: both taken back.
void JoinCrashReportsToMainLoop();
void LeaveCrashReportsFromMainLoop();

// What the loop does with an escaped exception (the current one): the
// library reports it; when the library leaves it to the program, or is not
// running, the exception's message is shown. Always true: the loop goes on.
bool HandleMainLoopException();

}  // namespace qm::app
