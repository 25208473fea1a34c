// The MS-style dialog's form: its controls where the dialog's layout puts
// them, measured in the form's fonts.
#include "crashreport/report/dialog_forms_msstyle.h"

#include "crashreport/report/dialog_forms_text.h"
#include "crashreport/report/dialog_state.h"
#include "crashreport/report/facts_windows.h"
#include "crashreport/report/dialog_msstyle_layout.h"
#include "platform/window/keys.h"

namespace qm::crashreport {

// Builds the dialog's window from its model and carries the user's entries back to it. The
// constructor initialises the model before reading its controls, lays them out with the fonts they
// will be shown in, and creates those the model marks visible. The names given here are the link
// to WriteBack, which finds the fields by them, so the two must change together. Buttons, link and
// Escape go through Press, which saves the entries, calls the model and closes the form if the
// model has ended.
TMSStyleExceptionForm::TMSStyleExceptionForm(TMSStyleDialog& dialog)
    : TModelForm([&dialog] { return dialog.Ended(); }, AutoCloseTicker(dialog),
                 [&dialog] { dialog.Close(); }),
      fDialog(dialog) {
  Name = "CrashReportDialog";
  fDialog.Init();
  // Framed by the desktop whatever the look: only its top-most mode shows.
  KeepOnTop(ExceptionDialogState().TopMostMode);
  const TMSStyleDialogControls& c = fDialog.Controls();
  Caption = platform::Utf8ToUtf16(c.Caption);

  const TDialogFormFonts fonts(Font);
  // One measurer for each font, over the same fonts the controls are given below, so that the
  // boxes fit the text drawn in them.
  TCanvasFontMetrics message(fonts.Message), bold(fonts.MessageBold), underlined(fonts.MessageUnderlined),
      boldUnderlined(fonts.MessageBoldUnderlined), fixed(fonts.Fixed);
  const TMSStyleLayout layout =
      LayoutMSStyleDialog(c, {message, bold, underlined, boldUnderlined, fixed}, TDialogSystemMetrics{});

  auto& band = Placed<TErrorBand>(*this, "Heading", c.Heading, RectAt(0, 0, kMSDialogBandWidth, kMSDialogBandHeight),
                                  fonts.MessageBold);
  // The band spans the dialog's full width, while the heading's text keeps to the smaller box the
  // layout worked out for it.
  band.HeadingBox = Bounds(layout.Heading);
  Placed<TDialogText>(*this, "Message", c.Message, layout.Message, fonts.Message);
  // Ticking and typing are the user at work: the auto-close count starts
  // again.
  const auto activity = [this] { fDialog.UserActivity(); };
  // A hidden control is not created at all. WriteBack then finds nothing under its name and leaves
  // the model's value alone.
  if (c.TerminateVisible) {
    auto& terminate =
        Placed<platform::TCheckBox>(*this, "TerminateCheckBox", c.TerminateCaption, layout.Terminate, fonts.Message);
    // The model's value goes in before the handler is attached, so filling the box does not count
    // as user activity. The two fields below keep the same order.
    terminate.SetChecked(c.TerminateChecked);
    terminate.OnClick = activity;
  }
  if (c.SendTextsVisible) {
    Placed<TDialogText>(*this, "Please", c.Please, layout.Please, fonts.MessageBold);
    Placed<TDialogText>(*this, "Description", c.Description, layout.Description, fonts.Message);
  }
  if (c.DetailsLinkVisible) {
    Placed<TDialogText>(*this, "SeeDetails", c.SeeDetails, layout.SeeDetails, fonts.Message);
    auto& link = Placed<TDialogLink>(*this, "DetailsLink", c.SeeClick, layout.Link, fonts.MessageUnderlined);
    link.OnClick = [this] { Press(&TMSStyleDialog::ClickDetailsLink); };
  }
  if (c.ReproduceVisible) {
    Placed<TDialogText>(*this, "ReproduceLabel", c.ReproduceLabel, layout.ReproduceLabel, fonts.Message);
    auto& reproduce = Placed<platform::TMemo>(*this, "ReproduceMemo", "", layout.Reproduce, fonts.Fixed);
    reproduce.SetText(platform::Utf8ToUtf16(c.ReproduceText));
    reproduce.OnChange = activity;
  }
  if (c.EmailVisible) {
    Placed<TDialogText>(*this, "EmailLabel", c.EmailLabel, layout.EmailLabel, fonts.Message);
    auto& email = Placed<platform::TEdit>(*this, "EmailEdit", "", layout.Email, fonts.Message);
    email.SetText(platform::Utf8ToUtf16(c.EmailText));
    email.OnChange = activity;
  }

  if (c.CustomButtonVisible)
    Placed<platform::TButton>(*this, "CustomButton", c.CustomButtonCaption, layout.CustomButton, fonts.Message)
        .OnClick = [this] { Press(&TMSStyleDialog::PressCustomButton); };
  auto& right =
      Placed<platform::TButton>(*this, "DontSendButton", c.RightButtonCaption, layout.RightButton, fonts.Message);
  right.OnClick = [this] { Press(&TMSStyleDialog::PressDontSend); };
  // Exactly one button is the default. With no send button it is the right one, whatever the model
  // says; with both shown, send gets it unless RightButtonIsDefault is set. The focus goes to the
  // same button.
  right.Default = c.RightButtonIsDefault || !c.SendButtonVisible;
  platform::TButton* focused = &right;
  if (c.SendButtonVisible) {
    auto& send = Placed<platform::TButton>(*this, "SendButton", c.SendButtonCaption, layout.SendButton, fonts.Message);
    send.OnClick = [this] { Press(&TMSStyleDialog::PressSend); };
    send.Default = !right.Default;
    if (send.Default) focused = &send;
  }
  SetBounds(0, 0, layout.ClientWidth, layout.ClientHeight);
  // Where the user is looking: the monitor of the window in front.
  CenterOnActiveMonitor(TWindowHandle(Handle()), layout.WindowWidth, layout.WindowHeight);
  // The keys reach the default button, not the message; Escape cancels
  // the report rather than answering it.
  SetActiveControl(focused);
  KeyPreview = true;
  // Any key restarts the auto-close count, even one meant for a field. Escape is set to 0 so that
  // it is not handled again further on.
  OnKeyDown = [this](uint16_t& key, platform::TShiftState) {
    fDialog.UserActivity();
    if (key != platform::VK_ESCAPE) return;
    key = 0;
    Press(&TMSStyleDialog::PressEscape);
  };
  OnShow = [this] { fDialog.Paint(); };
}

// A failed lookup gives null and skips the assignment, so the model keeps what it had for a
// control that was not shown.
void TMSStyleExceptionForm::WriteBack() {
  TMSStyleDialogControls& c = fDialog.Controls();
  if (auto* terminate = dynamic_cast<platform::TCheckBox*>(FindComponent("TerminateCheckBox")))
    c.TerminateChecked = terminate->Checked();
  if (auto* reproduce = dynamic_cast<platform::TControl*>(FindComponent("ReproduceMemo"))) c.ReproduceText = TextOf(*reproduce);
  if (auto* email = dynamic_cast<platform::TControl*>(FindComponent("EmailEdit"))) c.EmailText = TextOf(*email);
}

// The entries are written back before the model's method runs, since that method may end the
// dialog and act on them. The form closes just when the model says it has ended, so a press that
// leaves it open keeps the window.
void TMSStyleExceptionForm::Press(void (TMSStyleDialog::*press)()) {
  fDialog.UserActivity();
  WriteBack();
  (fDialog.*press)();
  CloseWhenEnded();
}

}  // namespace qm::crashreport
