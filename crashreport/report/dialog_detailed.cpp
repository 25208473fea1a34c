// The detailed dialog's decisions: what it offers, which page it opens
// with, what each button, Escape, closing and the timers record, and how
// its window's place is remembered.
#include "crashreport/report/dialog_detailed.h"

#include <algorithm>

#include "crashreport/capture/events_notify.h"
#include "crashreport/capture/intercept_handler.h"
#include "crashreport/capture/options_module.h"
#include "crashreport/capture/utils_text.h"
#include "crashreport/report/dialog_state.h"

namespace qm::crashreport {

namespace {

// Decides what the dialog offers and turns button presses and timers into an outcome in the shared
// ExceptionDialogState(). Init comes first: it fills the controls, the pages and the auto-close
// count the other methods work on. A path that closes the dialog sets its flags in that state and
// then calls End, which combines them with the check boxes. From then on fEnded makes presses,
// Close and the timers do nothing. Resized and Moved gather the place that is saved on collapsing
// or ending, and Layout loads it on expanding.
bool Has(const TCrashModuleOptions& options, TExceptionDialogOption option) {
  return options.ExceptionDialogOptions().Contains(option);
}

}  // namespace

TDetailedDialog::TDetailedDialog(TCrashModuleOptions& options, std::string exceptionMessage,
                                 std::string settingsFile)
    : fOptions(options),
      fExceptionMessage(std::move(exceptionMessage)),
      fSettingsFile(std::move(settingsFile)) {}

std::string TDetailedDialog::Text(TMessageType type) const {
  return fOptions.GetExpandedCustomizedText(type);
}

void TDetailedDialog::Init() {
  using enum TMessageType;
  using enum TExceptionDialogOption;
  TExceptionDialogState& state = ExceptionDialogState();
  const bool ownLook = Has(fOptions, edoUseCrashLogLookAndFeel);
  state.TopMostMode = Has(fOptions, edoShowInTopMostMode);
  state.CaptionMetric = ownLook ? SM_CYSMCAPTION : SM_CYCAPTION;
  state.CaptionActive = true;

  // Computed before the check boxes, because the send and screenshot boxes both depend on it.
  state.SendPossible = ComputeSendPossible(fOptions, state.DuplicateReport);
  const bool screenshotOption =
      fOptions.CommonSendOptions().Contains(TCommonSendOption::sndSendScreenshot) &&
      state.SendPossible && Has(fOptions, edoShowAttachScreenshotOption);
  const bool copyOption = Has(fOptions, edoShowCopyToClipOption);
  const bool supportLink = !Trim(fOptions.SupportURL()).empty();
  // These two start as true and work as vetoes: End combines them with the check boxes, and Escape
  // or a failed visibility check clears them.
  state.CopyReportToClipboard = true;
  state.SendErrorReport = true;

  // The height depends on which items meet: send with screenshot, or copy with the support link,
  // needs 34. Other mixtures take 20, such as send with copy.
  if (!state.SendPossible && !screenshotOption && !copyOption && !supportLink) {
    fCheckBoxArea = 0;
  } else if ((state.SendPossible && screenshotOption) || (copyOption && supportLink)) {
    fCheckBoxArea = 34;
  } else {
    fCheckBoxArea = 20;
  }
  // A dialog shown again opens expanded, and its Details button is hidden below, so it cannot be
  // collapsed.
  fExpanded = state.ShownAgain || Has(fOptions, edoShowInDetailedMode);

  TDetailedDialogControls& c = fControls;
  c.Caption = Text(mtDialog_Caption);
  // With tbNone this picks the restart caption, which does no harm because TerminateVisible then
  // hides the button.
  c.TerminateCaption = Text(fOptions.TerminateBtnOperation() == TTerminateBtnOperation::tbTerminate
                                ? mtDialog_TerminateButtonCaption
                                : mtDialog_RestartButtonCaption);
  c.CustomButtonVisible = Has(fOptions, edoShowCustomButton);
  c.CustomButtonCaption = Text(mtDialog_CustomButtonCaption);
  c.OKCaption = Text(mtDialog_OKButtonCaption);
  c.DetailsVisible = Has(fOptions, edoShowDetailsButton) && !state.ShownAgain;

  c.SendCaption = Text(mtDialog_SendMessage);
  c.SendVisible = state.SendPossible;
  c.SendChecked = state.SendErrorReport && Has(fOptions, edoSendErrorReportChecked);
  c.ScreenshotCaption = Text(mtDialog_ScreenshotMessage);
  c.ScreenshotVisible = state.SendPossible && screenshotOption;
  // Init does not set AttachScreenshot, so a false left in the shared state keeps the box
  // unchecked whatever the option says.
  c.ScreenshotChecked = state.AttachScreenshot && Has(fOptions, edoAttachScreenshotChecked);
  c.ScreenshotEnabled = c.SendChecked;
  c.CopyCaption = Text(mtDialog_CopyMessage);
  c.CopyVisible = copyOption;
  c.CopyChecked = false;
  c.SupportLinkVisible = supportLink;
  c.SupportCaption = Text(mtDialog_SupportMessage);

  const TLogOptions kept = fOptions.LogOptions();
  // TabPages and TabCaptions must grow together, since a tab's index stands for the same page in
  // both.
  c.TabPages = {TForegroundType::ftGeneral, TForegroundType::ftCallStack};
  c.TabCaptions = {Text(mtDialog_GeneralCaption), Text(mtDialog_CallStackCaption)};
  if (kept.Contains(TLogOption::loSaveModulesAndProcessesSections)) {
    c.TabPages.insert(c.TabPages.end(), {TForegroundType::ftModules, TForegroundType::ftProcesses});
    c.TabCaptions.insert(c.TabCaptions.end(),
                         {Text(mtDialog_ModulesCaption), Text(mtDialog_ProcessesCaption)});
  }
  if (kept.Contains(TLogOption::loSaveAssemblerAndCPUSections)) {
    c.TabPages.insert(c.TabPages.end(), {TForegroundType::ftAssembler, TForegroundType::ftCPU});
    c.TabCaptions.insert(c.TabCaptions.end(),
                         {Text(mtDialog_AsmCaption), Text(mtDialog_CPUCaption)});
  }
  const auto shown = std::find(c.TabPages.begin(), c.TabPages.end(), fOptions.ForegroundTab());
  // The configured tab may belong to a section that is not kept; the general page, which is always
  // there, takes its place.
  fCurrentPage = shown != c.TabPages.end() ? *shown : TForegroundType::ftGeneral;

  // Needs fExpanded and fCheckBoxArea, so it runs after both are set.
  Layout();
  fAutoClose.Start(fOptions.AutoCloseDialogSecs());
}

void TDetailedDialog::Layout() {
  using enum TMessageType;
  const std::string details = Text(mtDialog_DetailsButtonCaption);
  if (fExpanded) {
    fControls.MessageLabel = Text(mtDialog_ErrorMsgCaption);
    fControls.DetailsCaption = "<< " + details;
    // Read anew on each expansion, so a window collapsed by Details comes back where PressDetails
    // saved it.
    fCoordinates =
        LoadDialogCoordinates(fSettingsFile, ExceptionDialogState().DialogWorkArea, fCheckBoxArea);
  } else {
    fControls.MessageLabel = fExceptionMessage;
    fControls.DetailsCaption = details + " >>";
  }
}

bool TDetailedDialog::TerminateVisible() const {
  // With a configured number of 2, an ErrorCount of 2 still hides the button and 3 shows it.
  return fOptions.TerminateBtnOperation() != TTerminateBtnOperation::tbNone &&
         ExceptionDialogState().ErrorCount > fOptions.ErrorsNumberToShowTerminateBtn();
}

int32_t TDetailedDialog::SelectedTab() const {
  const auto& pages = fControls.TabPages;
  return static_cast<int32_t>(std::find(pages.begin(), pages.end(), fCurrentPage) - pages.begin());
}

void TDetailedDialog::SelectTab(int32_t tab) {
  UserActivity();
  // An index outside the tabs still counts as user activity but leaves the page as it is.
  if (tab >= 0 && tab < static_cast<int32_t>(fControls.TabPages.size())) {
    fCurrentPage = fControls.TabPages[tab];
  }
}

void TDetailedDialog::Paint() {
  // VisibilityCheck relies on this mark; without it the dialog would be ended as unseen.
  ExceptionDialogState().DialogPainted = true;
}

void TDetailedDialog::PressOK() {
  if (fEnded) return;
  UserActivity();
  ExceptionDialogState().DialogTypeToShow = TExceptionDialogType::edtNone;
  End(true);
}

void TDetailedDialog::PressTerminate() {
  // Visibility is checked here as well, so a press forwarded for a hidden button changes nothing.
  if (fEnded || !TerminateVisible()) return;
  UserActivity();
  TExceptionDialogState& state = ExceptionDialogState();
  state.DialogTypeToShow = TExceptionDialogType::edtNone;
  state.TerminateApplication = true;
  End(true);
}

void TDetailedDialog::PressDetails() {
  if (fEnded || !fControls.DetailsVisible) return;
  UserActivity();
  // Saved while fExpanded still holds the old state: only the expanded window's place is kept, and
  // Resized and Moved record none while collapsed.
  if (fExpanded) SaveDialogCoordinates(fSettingsFile, fRecorded, fCheckBoxArea);
  fExpanded = !fExpanded;
  Layout();
}

void TDetailedDialog::PressCustomButton() {
  if (fEnded || !fControls.CustomButtonVisible) return;
  UserActivity();
  // Cleared first, so that a true left by an earlier click cannot close the dialog.
  EventArguments().CloseDialogFlag = false;
  RunInRaisingThread([] { CallCustomButtonClick(); });
  // The handler's answer counts only if it has run by the time RunInRaisingThread returns. Without
  // the flag the dialog stays open.
  if (!EventArguments().CloseDialogFlag) return;
  ExceptionDialogState().DialogTypeToShow = TExceptionDialogType::edtNone;
  End(true);
}

void TDetailedDialog::SendToggled() {
  UserActivity();
  fControls.ScreenshotEnabled = fControls.SendChecked;
}

void TDetailedDialog::PressEscape() {
  if (fEnded) return;
  TExceptionDialogState& state = ExceptionDialogState();
  // Clearing both flags overrules the check boxes in End. As End also stores the send result as an
  // option, Escape leaves the send box unchecked by default for the next dialog.
  state.SendErrorReport = false;
  state.UserCancelled = true;
  state.CopyReportToClipboard = false;
  state.DialogTypeToShow = TExceptionDialogType::edtNone;
  End(true);
}

// Leaves the send and copy flags alone, so the check boxes decide. The auto-close count ends the
// dialog this way too.
void TDetailedDialog::Close() {
  if (fEnded) return;
  ExceptionDialogState().DialogTypeToShow = TExceptionDialogType::edtNone;
  End(true);
}

std::string TDetailedDialog::ClickSupportLink() {
  if (!fControls.SupportLinkVisible) return {};
  // The browser must be able to come in front of the dialog.
  ExceptionDialogState().TopMostMode = false;
  return fOptions.SupportURL();
}

void TDetailedDialog::VisibilityCheck() {
  TExceptionDialogState& state = ExceptionDialogState();
  if (fEnded || state.DialogPainted) return;
  // Nobody saw the dialog, so nobody agreed to send or to copy.
  state.SendErrorReport = false;
  state.CopyReportToClipboard = false;
  state.DialogTypeToShow = TExceptionDialogType::edtNone;
  // Passing false keeps the stored check-box defaults, since they should reflect only a dialog the
  // user saw.
  End(false);
}

void TDetailedDialog::AutoCloseTick() {
  // fEnded is tested first, so an ended dialog no longer advances the count.
  if (!fEnded && fAutoClose.Tick()) Close();
}

void TDetailedDialog::Resized(TSizeKind kind, int32_t windowWidth, int32_t windowHeight) {
  switch (kind) {
    case TSizeKind::skMaximized: fRecorded.WindowsState = kShowMaximized; break;
    case TSizeKind::skMinimized: fRecorded.WindowsState = kShowMinimized; break;
    case TSizeKind::skRestored:
      // A collapsed window's size is not recorded, and its show state is left alone too, so the
      // expanded size survives.
      if (!fExpanded) break;
      fRecorded.WindowsState = kShowNormal;
      fRecorded.Width = windowWidth;
      fRecorded.Height = windowHeight;
      fRecorded.SizeRecorded = true;
      break;
  }
}

void TDetailedDialog::Moved(int32_t left, int32_t top) {
  // The position of a maximized window is not its normal place, so the last one recorded before is
  // kept.
  if (!fExpanded || fRecorded.WindowsState == kShowMaximized) return;
  fRecorded.Left = left;
  fRecorded.Top = top;
}

void TDetailedDialog::End(bool seen) {
  fAutoClose.Stop();
  fEnded = true;
  TExceptionDialogState& state = ExceptionDialogState();
  // Both must agree: a checked box sends nothing once the flag is cleared, and an unchecked box
  // overrules a flag still set.
  state.SendErrorReport = state.SendErrorReport && fControls.SendChecked;
  state.AttachScreenshot = fControls.ScreenshotChecked;
  state.CopyReportToClipboard = state.CopyReportToClipboard && fControls.CopyChecked;
  // Only the send and screenshot choices become options. The copy box is not stored and starts
  // unchecked in Init.
  if (seen) {
    TExceptionDialogOptions dialogOptions = fOptions.ExceptionDialogOptions();
    dialogOptions.Set(TExceptionDialogOption::edoSendErrorReportChecked, state.SendErrorReport);
    dialogOptions.Set(TExceptionDialogOption::edoAttachScreenshotChecked, state.AttachScreenshot);
    fOptions.SetExceptionDialogOptions(dialogOptions);
  }
  // A collapsed dialog saves nothing here, because PressDetails did so when it was collapsed.
  if (fExpanded) SaveDialogCoordinates(fSettingsFile, fRecorded, fCheckBoxArea);
}

}  // namespace qm::crashreport
