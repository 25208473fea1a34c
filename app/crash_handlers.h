// This program's part in crash reports: where the crash-report library
// writes them, and three handlers that log what the library does with an
// exception (when logging is on) without ever stopping its own handling.
#pragma once

#include <string>

#include "crashreport/capture/events_record.h"

namespace qm::app {

// Points this module's crash-report options at the program's folder (when
// the library runs in this program) and installs the three handlers.
void InstallCrashHandlers();
// At shut-down: logs the unit's closing lines, forgets the report folder
// and takes the handlers back.
void RemoveCrashHandlers();

// Once the shared settings are bound: reports go to the user's read/write
// folder (made with its parents when missing), else to the program's
// folder; when neither can be written the user is told that no report can
// be saved. Returns the folder chosen, empty for none.
std::string ChooseCrashReportFolder();

// Where the handlers send reports from now on (the user's read/write
// folder once it is known); empty leaves the library's own choice.
void SetCrashReportFolder(const std::string& folder);
const std::string& CrashReportFolder();

// Before the library handles an exception: the report goes to the report
// folder; Handled becomes true.
void ExceptionNotifyHandler(const crashreport::TCrashExceptionRecord& record, bool& Handled);
// Before each action: logs it; Execute becomes true.
void ExceptionActionNotifyHandler(const crashreport::TCrashExceptionRecord& record,
                                  crashreport::TCrashLogAction action, bool& Execute);
// When an action failed: logs "***" and what failed; Retry is left as given.
void ExceptionErrorNotifyHandler(const crashreport::TCrashExceptionRecord& record,
                                 crashreport::TCrashLogAction action, bool& Retry);

}  // namespace qm::app
