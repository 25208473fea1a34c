// The log-file steps of the exception being handled: the duplicate check,
// the version of the log's last report, and saving the report, each on the
// log file the report's options name.
#pragma once

#include <string>

#include "crashreport/capture/events_record.h"

namespace qm::crashreport {

// Fire the action (error) events of the exception being handled in its
// raising thread: other modules' handlers first, then this module's.
void FireExceptionAction(TCrashLogAction action, bool& execute);
void FireExceptionError(TCrashLogAction action, bool& retry);

// The log file of the report's options, variables expanded.
std::string CurrentLogFilePath();

// Sets DuplicateReport. A log that cannot be read holds no duplicate: the
// report is then still shown, saved and sent, and the failure is recorded
// as the library's last error.
void CountCurrentDuplicateInLog(bool Count);

// Item 1.3 of the log's last report; empty when there is none or the log
// cannot be read.
std::string LastLoggedApplicationVersion();

// Appends the report to the log, with the saving events fired in the
// raising thread.
void SaveCurrentReportToLogFile();

}  // namespace qm::crashreport
