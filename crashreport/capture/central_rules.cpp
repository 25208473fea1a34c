// The central handler's decision rules.
#include "crashreport/capture/central_rules.h"

#include <cstdio>

#include "crashreport/capture/checksum_crc16.h"
#include "crashreport/capture/debuginfo_row.h"

namespace qm::crashreport {

// Decides from the arguments alone and keeps nothing between calls. The sending decision is an
// input to the main-window decision. The thread tests build on one another: main is a match of
// identifiers, runtime is main or a thread with a wrapper object, and windows is whatever remains;
// the stack and pause decisions branch on that split. The identifier condenses the header text and
// the call stack into four digits.
bool ReportShouldBeSent(const TCrashModuleOptions& options, bool duplicateReport, bool sendErrorReport) {
  const bool sendModeSet =
      options.EMailSendMode() != TEmailSendMode::esmNoSend || options.WebSendMode() != TWebSendMode::wsmNoSend;
  return sendModeSet && !duplicateReport &&
         (sendErrorReport || options.ExceptionDialogType() == TExceptionDialogType::edtNone);
}

bool ShouldRestoreMainWindow(const TCrashModuleOptions& options, TRaiserType raiserType, bool canShowGUIDialogs,
                             bool reportShouldBeSent) {
  // An unknown raiser counts as local only where dialogs can be shown; any other raiser leaves the
  // window alone.
  const bool local =
      raiserType == TRaiserType::rtLocal || (raiserType == TRaiserType::rtUnknown && canShowGUIDialogs);
  if (!local)
    return false;
  const TCommonSendOptions send = options.CommonSendOptions();
  // Even with edtNone the window comes back when sending shows its own dialog or needs a
  // screenshot.
  const bool sendingShowsSomething = reportShouldBeSent && (send.Contains(TCommonSendOption::sndShowSendDialog) ||
                                                            send.Contains(TCommonSendOption::sndSendScreenshot));
  return sendingShowsSomething || options.ExceptionDialogType() != TExceptionDialogType::edtNone;
}

TOutputChannel OutputChannel(TRaiserType raiserType, bool isWebServerApplication, bool isConsoleApp) {
  // The web test comes first: with rtUnknown and both flags true, the result is ocWebPage, not
  // ocConsole.
  if (raiserType == TRaiserType::rtWeb || (raiserType == TRaiserType::rtUnknown && isWebServerApplication))
    return TOutputChannel::ocWebPage;
  return isConsoleApp ? TOutputChannel::ocConsole : TOutputChannel::ocDialog;
}

bool ThreadEntryIsMain(const TCrashThreadInfo& info, uint32_t mainThreadID) { return info.ID == mainThreadID; }

bool ThreadEntryIsRuntime(const TCrashThreadInfo& info, uint32_t mainThreadID) {
  return ThreadEntryIsMain(info, mainThreadID) || info.Thread != nullptr;
}

bool ThreadEntryIsWindows(const TCrashThreadInfo& info, uint32_t mainThreadID) {
  return !ThreadEntryIsRuntime(info, mainThreadID);
}

bool ShowThreadStack(const TCrashThreadInfo& info, uint32_t callingThreadID, uint32_t mainThreadID,
                     bool exceptionIsMemoryLeak, TCallStackOptions options) {
  // These two exclusions outrank the options: the calling thread is left out, and for a memory
  // leak so is every other thread.
  if (info.ID == callingThreadID || exceptionIsMemoryLeak)
    return false;
  if (ThreadEntryIsWindows(info, mainThreadID))
    return options.Contains(TCallStackOption::csoShowWindowsThreads);
  return options.Contains(TCallStackOption::csoShowRuntimeThreads);
}

bool PauseThread(const TCrashThreadInfo& info, uint32_t mainThreadID, TBehaviourOptions options) {
  if (ThreadEntryIsWindows(info, mainThreadID))
    return options.Contains(TBehaviourOption::boPauseWindowsThreads);
  // The main thread is never a windows thread, so it gets here, where boDoNotPauseMainThread wins
  // over boPauseRuntimeThreads.
  if (ThreadEntryIsMain(info, mainThreadID) && options.Contains(TBehaviourOption::boDoNotPauseMainThread))
    return false;
  return options.Contains(TBehaviourOption::boPauseRuntimeThreads);
}

TExceptionDialogType DialogTypeOfFilter(TFilterDialogType filterDialog, TExceptionDialogType configured) {
  switch (filterDialog) {
  case TFilterDialogType::fdtNone:
    return TExceptionDialogType::edtNone;
  case TFilterDialogType::fdtMessageBox:
    return TExceptionDialogType::edtMessageBox;
  case TFilterDialogType::fdtMSClassic:
    return TExceptionDialogType::edtMSClassic;
  case TFilterDialogType::fdtCrashLog:
    return TExceptionDialogType::edtCrashLog;
  case TFilterDialogType::fdtUnchanged:
    break;
  }
  return configured;
}

std::string ExceptionIdentifier(std::string_view headerText, const TCrashStackList& callStack) {
  std::string text(headerText);
  const TCrashDebugInfo* first = callStack.GetItem(0);
  for (int i = 0; first != nullptr && i < callStack.Count(); ++i) {
    const TCrashDebugInfo& row = *callStack.GetItem(i);
    // Rows of other threads are skipped, so what they were doing does not alter the identifier. An
    // empty stack leaves the checksum of headerText alone.
    if (row.DebugDetail != TCrashDebugDetail::ddSourceCode || row.ThreadID != first->ThreadID)
      continue;
    text += row.UnitName + row.ClassName + row.ProcedureName + std::to_string(row.ProcOffsetLine);
  }
  // Small checksums are padded with zeros, so 0x2F gives "002F"; a 16-bit value needs at most four
  // digits and the terminator.
  char digits[8];
  std::snprintf(digits, sizeof digits, "%.4X", unsigned(Crc16OfText(text)));
  return digits;
}

}  // namespace qm::crashreport
