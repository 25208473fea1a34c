// The process's one dialog state and report texts, and the send test every
// dialog makes when it opens.
#include "crashreport/report/dialog_state.h"

#include "crashreport/capture/options_module.h"

namespace qm::crashreport {

TExceptionDialogState& ExceptionDialogState() {
  static TExceptionDialogState state;
  return state;
}

TReportTexts& CurrentReportTexts() {
  static TReportTexts texts;
  return texts;
}

bool AnySendModeSet(const TCrashModuleOptions& options) {
  return options.EMailSendMode() != TEmailSendMode::esmNoSend ||
         options.WebSendMode() != TWebSendMode::wsmNoSend;
}

bool ComputeSendPossible(const TCrashModuleOptions& options, bool duplicateReport) {
  return AnySendModeSet(options) && !duplicateReport &&
         options.ExceptionDialogOptions().Contains(
             TExceptionDialogOption::edoShowSendErrorReportOption);
}

}  // namespace qm::crashreport
