// The pass that shows one exception dialog, its fall-back message box and
// the terminating action, and the how-to-reproduce request.
#include "crashreport/report/dialog_show.h"

#include <string>

#include "crashreport/capture/events_notify.h"
#include "crashreport/capture/intercept_handler.h"
#include "crashreport/capture/intercept_raise_facts.h"
#include "crashreport/capture/options_module.h"
#include "crashreport/capture/safety_lasterror.h"
#include "crashreport/report/dialog_detailed.h"
#include "crashreport/report/dialog_msstyle.h"
#include "crashreport/report/dialog_request.h"
#include "crashreport/report/dialog_state.h"
#include "crashreport/report/dialog_view.h"

namespace qm::crashreport {

namespace {

// Above every other window, whether or not the dialogs are top-most.
void ShowExceptionMessageBox(TExceptionDialogView& view, const TCrashModuleOptions& options) {
  view.MessageBox(CurrentExceptionMessage(), options.GetExpandedCustomizedText(TMessageType::mtDialog_Caption),
                  true);
}

// Runs the dialog of DialogTypeToShow; a dialog that does not lead to
// another leaves edtNone behind.
void RunDialogOfType(TExceptionDialogView& view, TCrashModuleOptions& options,
                     std::string_view settingsFile) {
  TExceptionDialogState& state = ExceptionDialogState();
  // A dialog's own box ("Invalid email.") stands over it, top-most or not.
  auto showBox = [&view](const std::string& text, const std::string& caption) {
    view.MessageBox(text, caption, true);
  };
  switch (state.DialogTypeToShow) {
    case TExceptionDialogType::edtCrashLog: {
      TDetailedDialog dialog(options, CurrentExceptionMessage(), std::string(settingsFile));
      view.RunDetailedDialog(dialog);
      if (state.DialogTypeToShow == TExceptionDialogType::edtCrashLog) {
        state.DialogTypeToShow = TExceptionDialogType::edtNone;
      }
      break;
    }
    case TExceptionDialogType::edtMSClassic: {
      TMSStyleDialog dialog(options, CurrentExceptionMessage(), std::string(settingsFile));
      dialog.OnMessageBox = showBox;
      view.RunMSStyleDialog(dialog);
      // The details link leaves edtCrashLog for the next pass.
      if (state.DialogTypeToShow == TExceptionDialogType::edtMSClassic) {
        state.DialogTypeToShow = TExceptionDialogType::edtNone;
      }
      break;
    }
    case TExceptionDialogType::edtMessageBox:
      state.DialogTypeToShow = TExceptionDialogType::edtNone;
      state.DialogPainted = true;
      ShowExceptionMessageBox(view, options);
      break;
    case TExceptionDialogType::edtNone: state.DialogPainted = true; break;
  }
}

}  // namespace

void ShowExceptionDialog(bool Beep, TCrashModuleOptions& options, std::string_view settingsFile) {
  TExceptionDialogState& state = ExceptionDialogState();
  std::shared_ptr<TExceptionDialogView> view = CurrentExceptionDialogView();
  std::shared_ptr<TWindowSystem> windows = CurrentWindowSystem();
  state.DialogFailed = false;
  state.ForegroundBeforeDialog = windows->ForegroundWindow();
  state.GuardedDialog = 0;
  if (Beep && state.DialogTypeToShow != TExceptionDialogType::edtMessageBox) view->Beep();

  bool done = false;
  while (!done) {
    state.DialogPainted = false;
    RunDialogOfType(*view, options, settingsFile);
    if (!state.DialogPainted) ShowExceptionMessageBox(*view, options);

    done = true;
    if (state.TerminateApplication) {
      ClearLastLibraryError();
      RunInRaisingThread([&state] {
        CallExceptionActionNotify(CurrentExceptionRecord(),
                                  TCrashLogAction::atTerminatingApplication,
                                  state.TerminateApplication);
      });
      // A handler that cancels the termination gets the dialogs once more.
      done = state.TerminateApplication;
    }
    if (!state.DialogPainted) {
      SetLastLibraryError(TCrashLogErrorCode::eeShowError, kCannotShowDialogText);
      state.DialogTypeToShow = TExceptionDialogType::edtNone;
      state.DialogFailed = true;
    }
  }

  state.DialogPainted = false;
  if (state.ForegroundBeforeDialog != 0) windows->BringToFront(state.ForegroundBeforeDialog);
}

void AskHowToReproduce(TCrashModuleOptions& options) {
  std::shared_ptr<TExceptionDialogView> view = CurrentExceptionDialogView();
  if (!ShouldAskHowToReproduce(options, view->CanShowDialogs())) return;
  TExceptionDialogState& state = ExceptionDialogState();
  state.DialogPainted = false;
  TReproduceRequestDialog dialog(options);
  view->RunRequestDialog(dialog);
  state.DialogPainted = false;
}

}  // namespace qm::crashreport
