// The process's one dialog state and report texts, and the send test every
// dialog makes when it opens.
#include "crashreport/report/dialog_state.h"

#include "crashreport/capture/options_module.h"

namespace qm::crashreport {

// Keeps the dialog state and the report texts as function-local statics, built on first use and
// shared by reference with every caller. PrepareDialogWindow writes the window settings into that
// state, while the two send tests read only their arguments. No lock guards the fields.
TExceptionDialogState& ExceptionDialogState() {
  static TExceptionDialogState state;
  return state;
}

TReportTexts& CurrentReportTexts() {
  static TReportTexts texts;
  return texts;
}

void PrepareDialogWindow(const TCrashModuleOptions& options, bool forceToolWindow) {
  TExceptionDialogState& state = ExceptionDialogState();
  const TExceptionDialogOptions dialogOptions = options.ExceptionDialogOptions();
  state.CaptionActive = true;
  // DialogTypeToShow must be set before this call, since it decides whether the library's look
  // applies. A forced tool window gets the small caption even for the MS-style type.
  const bool ownLook = dialogOptions.Contains(TExceptionDialogOption::edoUseCrashLogLookAndFeel) &&
                       state.DialogTypeToShow != TExceptionDialogType::edtMSClassic;
  state.CaptionMetric = ownLook || forceToolWindow ? SM_CYSMCAPTION : SM_CYCAPTION;
  state.TopMostMode = dialogOptions.Contains(TExceptionDialogOption::edoShowInTopMostMode);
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
