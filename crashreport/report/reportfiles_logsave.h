// Saving a report into the module's log file, and the duplicate check that
// counts a repeated exception in the report already logged for it instead
// of logging it again.
//
// The handler's event steps (saving, saved, saving failed) are given as
// functions, so that the handler runs them where its events must run.
#pragma once

#include <functional>
#include <string>

namespace qm::crashreport {

class TCrashModuleOptions;

struct TLogSaveSteps {
  std::function<void(bool& Execute)> Saving;     // before the first round
  std::function<void(bool& Retry)> SavingFailed;  // after a round that did not save
  std::function<void(bool& Execute)> Saved;      // at the end
};

struct TLogSaveReport {
  std::string LogFilePath;     // the module's log file, variables expanded
  std::string ReportText;      // the report to append
  std::string ReportTextCopy;  // what is sent: becomes the whole log with sndSendEntireLog
  bool DuplicateReport = false;
};

// Appends the report (unless it is a duplicate) keeping at most the
// option's number of reports, and saves the log when the option asks for
// it. A failure records the library error eeLogError for the step "Log" and
// fires SavingFailed, whose handler may ask for another round; a repeated
// round saves again without appending the report a second time. True when
// the log was saved (or saving is off).
bool SaveReportToLogFile(const TCrashModuleOptions& options, TLogSaveReport& report, const TLogSaveSteps& steps);

// With loNoDuplicateErrors, whether the log holds a report of that exception
// identifier (item 2.7); with AddCount the newest such report's count (item
// 2.8, "Count") goes up by one and the log is saved, as long as the options
// let the log be saved at all. Without the option a report is never a
// duplicate. Errors of the log file pass to the caller.
bool CountDuplicateInLog(const TCrashModuleOptions& options, const std::string& logFilePath,
                         const std::string& exceptionID, bool AddCount);

}  // namespace qm::crashreport
