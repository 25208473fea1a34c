// The how-to-reproduce request's rules, texts, layout and submission.
#include "crashreport/report/dialog_request.h"

#include "crashreport/capture/options_module.h"
#include "crashreport/capture/utils_text.h"
#include "crashreport/report/dialog_state.h"

namespace qm::crashreport {

// Decides whether the user is asked for the steps behind an error, and runs that request from
// opening to answer. Init fills the control texts and starts the auto-close count, the view writes
// typed text back into the controls, and Submit stores it in the options. An expired count goes
// through the same Submit, so each way out keeps what was typed. Layout measures the request text
// and therefore needs Init to have run.
bool ShouldAskHowToReproduce(const TCrashModuleOptions& options, bool canShowDialogs) {
  const TExceptionDialogState& state = ExceptionDialogState();
  return options.LogOptions().Contains(TLogOption::loAppendReproduceText) && canShowDialogs &&
         !state.DuplicateReport && (state.SendErrorReport || options.SaveLogFile()) &&
         !state.DialogFailed;
}

void TReproduceRequestDialog::Init() {
  using enum TMessageType;
  PrepareDialogWindow(fOptions, false);

  fControls.Caption = fOptions.GetExpandedCustomizedText(mtReproduceDialog_Caption);
  fControls.Request = fOptions.GetExpandedCustomizedText(mtReproduceDialog_Request);
  fControls.OKButton = fOptions.GetExpandedCustomizedText(mtReproduceDialog_OKButtonCaption);
  // An earlier answer is offered again for editing.
  fControls.Text = fOptions.ReproduceText();
  fAutoClose.Start(fOptions.AutoCloseDialogSecs());
}

TRequestDialogLayout TReproduceRequestDialog::Layout(const TWindowRect& window,
                                                     TFontMetrics& messageFont) const {
  const int32_t a = window.Width() - 27;
  const int32_t h = MeasureWrappedTextHeight(messageFont, fControls.Request, a);
  // The text field takes what the request leaves. Width 427 and height 300 with h = 30 give a =
  // 400 and b = 187: text from 44 to 231, button from 237 to 260.
  const int32_t b = window.Height() - h - 83;
  TRequestDialogLayout layout;
  layout.GrowHeight = h - 10;
  layout.Request = {10, 10, 10 + a, 10 + h};
  layout.Text = {10, h + 14, 10 + a, h + 14 + b};
  layout.OKButton = {a - 65, h + b + 20, a - 65 + 75, h + b + 20 + 23};
  return layout;
}

void TReproduceRequestDialog::Paint() {
  ExceptionDialogState().DialogPainted = true;
}

void TReproduceRequestDialog::Submit() {
  // A late tick or second close must not overwrite the answer already stored.
  if (fEnded) return;
  fOptions.SetReproduceText(Trim(fControls.Text));
  fAutoClose.Stop();
  fEnded = true;
}

void TReproduceRequestDialog::AutoCloseTick() {
  if (!fEnded && fAutoClose.Tick()) Submit();
}

}  // namespace qm::crashreport
