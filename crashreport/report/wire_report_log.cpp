// The log-file steps of the exception being handled.
#include "crashreport/report/wire_report_log.h"

#include "crashreport/capture/central_state.h"
#include "crashreport/capture/events_modules.h"
#include "crashreport/capture/events_notify.h"
#include "crashreport/capture/intercept_handler.h"
#include "crashreport/capture/safety_lasterror.h"
#include "crashreport/capture/utils_variables.h"
#include "crashreport/report/dialog_state.h"
#include "crashreport/report/logfile_log.h"
#include "crashreport/report/reportfiles_logsave.h"

namespace qm::crashreport {

// Both calls share one execute, so this module's handlers start from whatever the other modules'
// handlers left in it, and the caller reads the final value.
void FireExceptionAction(TCrashLogAction action, bool& execute) {
  RunInRaisingThread([&] {
    CallModuleExceptionActionNotify(CurrentExceptionRecord(), action, execute);
    CallExceptionActionNotify(CurrentExceptionRecord(), action, execute);
  });
}

void FireExceptionError(TCrashLogAction action, bool& retry) {
  RunInRaisingThread([&] {
    CallModuleExceptionErrorNotify(CurrentExceptionRecord(), action, retry);
    CallExceptionErrorNotify(CurrentExceptionRecord(), action, retry);
  });
}

// The path is worked out on each call and not cached, so an option changed between two steps takes
// effect in the next one.
std::string CurrentLogFilePath() { return ExpandVariables(CurrentOptions().OutputLogFile("")); }

// The result starts as false and is stored after the try block, so a failed check also overwrites
// a true left by an earlier one.
void CountCurrentDuplicateInLog(bool Count) {
  bool duplicate = false;
  try {
    duplicate = CountDuplicateInLog(CurrentOptions(), CurrentLogFilePath(), CentralHandlerState().ExceptionIdentifier,
                                    Count);
  } catch (...) {
    SetLastLibraryErrorFromException(TCrashLogErrorCode::eeLogError, "Log");
  }
  ExceptionDialogState().DuplicateReport = duplicate;
}

std::string LastLoggedApplicationVersion() {
  try {
    // Count() - 1 is the index of the last report: with three reports it is 2. The test for an
    // empty log keeps -1 from being used as an index.
    const TLogFile log(CurrentLogFilePath(), true);
    return log.Count() > 0 ? log.GetItemValue("1.3", log.Count() - 1) : std::string();
  } catch (...) {
    return {};
  }
}

// Works on copies of the texts. ReportTextCopy is moved back once the save returns, because the
// save may change it; if an exception leaves the save, the kept texts stay as they were.
void SaveCurrentReportToLogFile() {
  TReportTexts& texts = CurrentReportTexts();
  TLogSaveReport report;
  report.LogFilePath = CurrentLogFilePath();
  report.ReportText = texts.ReportText;
  report.ReportTextCopy = texts.ReportTextCopy;
  report.DuplicateReport = ExceptionDialogState().DuplicateReport;
  // The error event carries atSavedLogFile as well, so a handler tells failure from success by
  // which event it receives, not by the action.
  const TLogSaveSteps steps{
      [](bool& execute) { FireExceptionAction(TCrashLogAction::atSavingLogFile, execute); },
      [](bool& retry) { FireExceptionError(TCrashLogAction::atSavedLogFile, retry); },
      [](bool& execute) { FireExceptionAction(TCrashLogAction::atSavedLogFile, execute); },
  };
  SaveReportToLogFile(CurrentOptions(), report, steps);
  texts.ReportTextCopy = std::move(report.ReportTextCopy);
}

}  // namespace qm::crashreport
