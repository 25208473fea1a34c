// The log-saving step and the duplicate count.
#include "crashreport/report/reportfiles_logsave.h"

#include <memory>
#include <stdexcept>

#include "crashreport/capture/options_module.h"
#include "crashreport/capture/safety_lasterror.h"
#include "crashreport/report/logfile_log.h"

namespace qm::crashreport {
namespace {

// A repetition counted in item 2.8; text that is no number counts as 1.
int64_t StoredCount(const std::string& text) {
  try {
    // stoll stops at the first character it can't use, so "3x" yields 3 with used at 1; comparing
    // with the size turns that down. Text without digits or out of range throws and also counts as
    // 1.
    std::size_t used = 0;
    const int64_t count = std::stoll(text, &used);
    return used == text.size() && count >= 0 ? count : 1;
  } catch (const std::exception&) {
    return 1;
  }
}

}  // namespace

bool SaveReportToLogFile(const TCrashModuleOptions& options, TLogSaveReport& report, const TLogSaveSteps& steps) {
  const bool saveLogFile = options.SaveLogFile();
  // When the Saving handler clears this, the loop still runs once and appends in memory, but skips
  // the save and goes on to SavingFailed.
  bool Execute = true;
  ClearLastLibraryError();
  if (saveLogFile && steps.Saving) steps.Saving(Execute);

  std::unique_ptr<TLogFile> log;
  bool appended = false;
  bool saved = false;
  bool Retry;
  do {
    // Cleared every round, so that an error from a failed round does not outlive a successful
    // retry.
    ClearLastLibraryError();
    try {
      // Opened inside the try so that a failure here is recorded like a failed save. The object
      // survives a retry together with its appended report; if opening failed, the next round
      // opens again.
      if (!log) log = std::make_unique<TLogFile>(report.LogFilePath, false);
      if (!report.DuplicateReport && !appended) {
        log->Append(report.ReportText, options.ErrorsNumberToSave());
        appended = true;
      }
      // Copied after the append and before the save, so the text to send includes the new report
      // even when saving fails.
      if (options.CommonSendOptions().Contains(TCommonSendOption::sndSendEntireLog))
        report.ReportTextCopy = log->Text();
      if (Execute && saveLogFile) {
        // Turns a false result into an exception, so both kinds of failure take the same path.
        if (!log->Save()) throw std::runtime_error(log->LastError());
        saved = true;
      }
    } catch (...) {
      SetLastLibraryErrorFromException(TCrashLogErrorCode::eeLogError, "Log");
      Execute = false;
    }
    Retry = false;
    if (saveLogFile && !Execute && steps.SavingFailed) steps.SavingFailed(Retry);
    // Asked again, the round is to save, whatever stopped the last one.
    if (Retry) Execute = true;
  } while (Retry);
  // The log object is destroyed before the Saved handler runs.
  log.reset();

  if (saveLogFile && steps.Saved) steps.Saved(Execute);
  // With saving off the result is true even after an error in the loop.
  return saved || !saveLogFile;
}

bool CountDuplicateInLog(const TCrashModuleOptions& options, const std::string& logFilePath,
                         const std::string& exceptionID, bool AddCount) {
  if (!options.LogOptions().Contains(TLogOption::loNoDuplicateErrors)) return false;
  TLogFile log(logFilePath, false);
  const int32_t newest = log.FindItem({"2.7"}, {exceptionID});
  if (newest == -1) return false;
  // Without AddCount this is a pure query and the log stays untouched.
  if (AddCount && options.SaveLogFile()) {
    // A stored "4" becomes "5"; an unreadable count is taken as 1 and becomes "2".
    const int64_t count = StoredCount(log.GetItemValue("2.8", newest));
    log.SetItemValue("2.8", std::to_string(count + 1), "Count", newest);
    if (!log.Save()) throw std::runtime_error(log.LastError());
  }
  return true;
}

}  // namespace qm::crashreport
