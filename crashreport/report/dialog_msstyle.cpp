// The MS-style dialog's decisions: which controls it offers, and what each
// button, the link, Escape, closing and the timers make of the user's input.
#include "crashreport/report/dialog_msstyle.h"

#include "crashreport/capture/events_notify.h"
#include "crashreport/capture/intercept_handler.h"
#include "crashreport/capture/options_module.h"
#include "crashreport/capture/utils_text.h"
#include "crashreport/report/dialog_email.h"
#include "crashreport/report/dialog_state.h"

namespace qm::crashreport {

// Nothing is decided here; the controls stay unfilled and the count unstarted until Init.
TMSStyleDialog::TMSStyleDialog(TCrashModuleOptions& options, std::string exceptionMessage,
                               std::string settingsFile)
    : fOptions(options),
      fExceptionMessage(std::move(exceptionMessage)),
      fSettingsFile(std::move(settingsFile)) {}

std::string TMSStyleDialog::Text(TMessageType type) const {
  return fOptions.GetExpandedCustomizedText(type);
}

void TMSStyleDialog::Init() {
  TExceptionDialogState& state = ExceptionDialogState();
  const TExceptionDialogOptions dialogOptions = fOptions.ExceptionDialogOptions();
  using enum TMessageType;

  PrepareDialogWindow(fOptions, false);
  // Must come before the controls are filled: the send texts, the email field, both buttons and
  // the default button depend on it.
  state.SendPossible = ComputeSendPossible(fOptions, state.DuplicateReport);

  TMSStyleDialogControls& c = fControls;
  c.Caption = Text(mtDialog_Caption);
  c.Heading = Text(mtMSDialog_ErrorMsgCaption);
  c.Message = fExceptionMessage;

  // The count must exceed the limit: with a limit of 2, the box first appears at the third error.
  c.TerminateVisible = fOptions.TerminateBtnOperation() != TTerminateBtnOperation::tbNone &&
                       state.ErrorCount > fOptions.ErrorsNumberToShowTerminateBtn();
  c.TerminateCaption = Text(fOptions.TerminateBtnOperation() == TTerminateBtnOperation::tbTerminate
                                ? mtMSDialog_TerminateCaption
                                : mtMSDialog_RestartCaption);
  c.TerminateChecked = false;

  c.SendTextsVisible = state.SendPossible;
  c.Please = Text(mtMSDialog_PleaseCaption);
  c.Description = Text(mtMSDialog_DescriptionCaption);

  c.DetailsLinkVisible = dialogOptions.Contains(TExceptionDialogOption::edoShowDetailsButton);
  // Trimming first leaves exactly one blank at the end, however the customized text was padded.
  c.SeeDetails = Trim(Text(mtMSDialog_SeeDetailsCaption)) + " ";
  c.SeeClick = Text(mtMSDialog_SeeClickCaption);

  c.ReproduceVisible = fOptions.LogOptions().Contains(TLogOption::loAppendReproduceText);
  c.ReproduceLabel = Text(mtMSDialog_HowToReproduceCaption);
  c.ReproduceText = fOptions.ReproduceText();

  // Sending through the user's own mail program already carries the user's
  // address.
  c.EmailVisible =
      state.SendPossible && !(fOptions.EMailSendMode() == TEmailSendMode::esmEmailClient &&
                              fOptions.WebSendMode() == TWebSendMode::wsmNoSend);
  c.EmailLabel = Text(mtMSDialog_EmailCaption) + " ";
  c.EmailText = ReadStoredUserEmail(fSettingsFile);

  c.CustomButtonVisible = dialogOptions.Contains(TExceptionDialogOption::edoShowCustomButton);
  c.CustomButtonCaption = Text(mtDialog_CustomButtonCaption);

  c.SendButtonVisible = state.SendPossible;
  c.SendButtonCaption = Text(mtMSDialog_SendButtonCaption);
  // The right button refuses only where there is something to refuse; if sending is impossible or
  // was not asked for, it reads as a plain OK.
  c.RightButtonCaption =
      Text(state.SendErrorReport && state.SendPossible ? mtMSDialog_NoSendButtonCaption
                                                       : mtDialog_OKButtonCaption);
  c.NoSendCaption = Text(mtMSDialog_NoSendButtonCaption);
  c.RightButtonIsDefault = !state.SendPossible;

  fAutoClose.Start(fOptions.AutoCloseDialogSecs());
}

// The only proof that the dialog was seen; VisibilityCheck ends a dialog that never got here.
void TMSStyleDialog::Paint() {
  ExceptionDialogState().DialogPainted = true;
}

// The choice is stored before the input is checked. If ApplyMSDialogInput rejects the address,
// fEnded stays false and the dialog remains open for another try.
void TMSStyleDialog::PressSend() {
  if (fEnded) return;
  UserActivity();
  TExceptionDialogState& state = ExceptionDialogState();
  state.SendErrorReport = true;
  state.DialogTypeToShow = TExceptionDialogType::edtNone;
  ApplyMSDialogInput();
}

void TMSStyleDialog::PressDontSend() {
  if (fEnded) return;
  UserActivity();
  TExceptionDialogState& state = ExceptionDialogState();
  // Where sending was possible, this button declines it and the flag becomes false. Where it was
  // not, the button was only an OK, and the flag keeps its value.
  state.SendErrorReport = state.SendErrorReport && !state.SendPossible;
  state.DialogTypeToShow = TExceptionDialogType::edtNone;
  ApplyMSDialogInput();
}

void TMSStyleDialog::PressCustomButton() {
  if (fEnded) return;
  UserActivity();
  // Cleared before the handler runs, so that a value left from an earlier event cannot close the
  // dialog. Only a handler that sets it gets past the test below.
  EventArguments().CloseDialogFlag = false;
  RunInRaisingThread([] { CallCustomButtonClick(); });
  if (!EventArguments().CloseDialogFlag) return;
  ExceptionDialogState().DialogTypeToShow = TExceptionDialogType::edtNone;
  ApplyMSDialogInput();
}

// Unlike Close, Escape also withdraws the sending and marks the user as having cancelled, which
// ApplyMSDialogInput weighs when it decides on termination.
void TMSStyleDialog::PressEscape() {
  if (fEnded) return;
  UserActivity();
  TExceptionDialogState& state = ExceptionDialogState();
  state.SendErrorReport = false;
  state.UserCancelled = true;
  state.DialogTypeToShow = TExceptionDialogType::edtNone;
  Close();
}

// SendErrorReport is left as it stands, so closing the window is not by itself a refusal to send.
void TMSStyleDialog::Close() {
  if (fEnded) return;
  ExceptionDialogState().DialogTypeToShow = TExceptionDialogType::edtNone;
  ApplyMSDialogInput();
}

void TMSStyleDialog::ClickDetailsLink() {
  if (fEnded || !fControls.DetailsLinkVisible) return;
  // Names the dialog to show next instead of edtNone. The input is applied first, so the address
  // and the reproduce text are already stored by then.
  ExceptionDialogState().DialogTypeToShow = TExceptionDialogType::edtCrashLog;
  ApplyMSDialogInput();
}

void TMSStyleDialog::VisibilityCheck() {
  TExceptionDialogState& state = ExceptionDialogState();
  if (fEnded || state.DialogPainted) return;
  // Nobody saw the dialog, so nobody agreed to send, and nothing typed into
  // it can be taken.
  state.SendErrorReport = false;
  // Ends the dialog without ApplyMSDialogInput, so the stored address, the reproduce text and the
  // termination flag stay as they were.
  state.DialogTypeToShow = TExceptionDialogType::edtNone;
  fAutoClose.Stop();
  fEnded = true;
}

// Running out of time leaves SendErrorReport unchanged, so a report that was to be sent still is.
void TMSStyleDialog::AutoCloseTick() {
  if (fEnded || !fAutoClose.Tick()) return;
  ExceptionDialogState().DialogTypeToShow = TExceptionDialogType::edtNone;
  ApplyMSDialogInput(true);
}

// The common way out for the buttons, the link, closing and the timeout. Callers set
// DialogTypeToShow beforehand; here the address is settled first, since it alone can keep the
// dialog open.
void TMSStyleDialog::ApplyMSDialogInput(bool unattended) {
  TExceptionDialogState& state = ExceptionDialogState();
  state.UserEmail = Trim(fControls.EmailText);
  if (IsPlausibleEmail(state.UserEmail)) {
    fOptions.SetSMTPFrom(state.UserEmail);
    TReportTexts& texts = CurrentReportTexts();
    ReplaceUserEmailItem(texts.GeneralText, state.UserEmail);
    ReplaceUserEmailItem(texts.ReportText, state.UserEmail);
    ReplaceUserEmailItem(CurrentExceptionRecord().LogText, state.UserEmail);
    // Copied only after the replacement, so that the copy carries the new address too.
    texts.ReportTextCopy = texts.ReportText;
    StoreUserEmail(fSettingsFile, state.UserEmail);
  } else if (unattended) {
    // Nobody is there to answer a message box, so a bad address is dropped and the dialog still
    // ends.
    state.UserEmail.clear();
  } else if (!state.UserEmail.empty()) {
    if (OnMessageBox) {
      OnMessageBox(Text(TMessageType::mtInvalidEmailMsg), Text(TMessageType::mtErrorMsgCaption));
    }
    // Leaves before anything is ended: the count is not stopped and the reproduce text is not
    // stored. An empty address does not come here, as giving one is optional.
    return;
  }

  fOptions.SetReproduceText(Trim(fControls.ReproduceText));

  // Termination needs an earlier request or the ticked box. Even then a cancelled dialog withdraws
  // it if no forced operation is set: box ticked, Escape pressed and tbNone give false, while any
  // other forced operation gives true.
  if (!state.TerminateApplication && !fControls.TerminateChecked) {
    state.TerminateApplication = false;
  } else {
    state.TerminateApplication = !(state.UserCancelled && fOptions.ForcedTerminateBtnOperation() ==
                                                              TTerminateBtnOperation::tbNone);
  }

  fAutoClose.Stop();
  // Set last, once all input is stored. The buttons, the link, closing and both timer checks test
  // it first, so a second click or a late tick changes nothing.
  fEnded = true;
}

}  // namespace qm::crashreport
