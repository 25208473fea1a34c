// The MS-style dialog's form: a column of the visible blocks, the buttons
// under them.
#include "crashreport/report/dialog_forms_msstyle.h"

namespace qm::crashreport {

namespace {

constexpr int32_t kMSFormWidth = 419;
constexpr int32_t kMSFormColumnLeft = 8;
constexpr int32_t kMSFormColumnWidth = 397;
constexpr int32_t kMSFormLineHeight = 18;
constexpr int32_t kMSFormButtonWidth = 110;
constexpr int32_t kMSFormButtonHeight = 25;

int32_t MessageLinesOf(const std::string& text) {
  int32_t lines = 1;
  for (const char c : text) lines += c == '\n';
  return lines;
}

}  // namespace

TMSStyleExceptionForm::TMSStyleExceptionForm(TMSStyleDialog& dialog)
    : TModelForm([&dialog] { return dialog.Ended(); }, AutoCloseTicker(dialog),
                 [&dialog] { dialog.Close(); }),
      fDialog(dialog) {
  Name = "CrashReportDialog";
  fDialog.Init();
  const TMSStyleDialogControls& c = fDialog.Controls();
  Caption = platform::Utf8ToUtf16(c.Caption);
  int32_t y = 8;
  const auto block = [&](int32_t height) {
    const int32_t top = y;
    y += height + 6;
    return top;
  };
  block(AddTextLines(*this, "Heading", c.Heading, kMSFormColumnLeft, y, kMSFormColumnWidth));
  auto& message = NamedControl<platform::TMemo>(*this, "Message", "", kMSFormColumnLeft,
                                                block(kMSFormLineHeight * std::min(MessageLinesOf(c.Message) + 1, 6)),
                                                kMSFormColumnWidth, kMSFormLineHeight * std::min(MessageLinesOf(c.Message) + 1, 6));
  message.SetText(platform::Utf8ToUtf16(c.Message));
  message.ReadOnly = true;
  if (c.TerminateVisible) {
    auto& terminate =
        NamedControl<platform::TCheckBox>(*this, "TerminateCheckBox", c.TerminateCaption, kMSFormColumnLeft, block(20), kMSFormColumnWidth, 20);
    terminate.SetChecked(c.TerminateChecked);
  }
  if (c.SendTextsVisible) {
    block(AddTextLines(*this, "Please", c.Please, kMSFormColumnLeft, y, kMSFormColumnWidth));
    block(AddTextLines(*this, "Description", c.Description, kMSFormColumnLeft, y, kMSFormColumnWidth));
  }
  if (c.DetailsLinkVisible) {
    const int32_t top = block(kMSFormLineHeight + 6) + 3;
    // The link follows the text on its line, as a button: a click on a
    // label does not reach every screen.
    const int32_t textWidth = int32_t(c.SeeDetails.size()) * 7;
    NamedControl<platform::TLabel>(*this, "SeeDetails", c.SeeDetails, kMSFormColumnLeft, top, textWidth, kMSFormLineHeight);
    auto& link = NamedControl<platform::TButton>(*this, "DetailsLink", c.SeeClick, kMSFormColumnLeft + textWidth, top - 3,
                                                 kMSFormColumnWidth - textWidth, kMSFormLineHeight + 6);
    link.OnClick = [this] { Press(&TMSStyleDialog::ClickDetailsLink); };
  }
  if (c.ReproduceVisible) {
    NamedControl<platform::TLabel>(*this, "ReproduceLabel", c.ReproduceLabel, kMSFormColumnLeft, block(kMSFormLineHeight), kMSFormColumnWidth, kMSFormLineHeight);
    auto& reproduce = NamedControl<platform::TMemo>(*this, "ReproduceMemo", "", kMSFormColumnLeft, block(60), kMSFormColumnWidth, 60);
    reproduce.SetText(platform::Utf8ToUtf16(c.ReproduceText));
  }
  if (c.EmailVisible) {
    NamedControl<platform::TLabel>(*this, "EmailLabel", c.EmailLabel, kMSFormColumnLeft, block(kMSFormLineHeight), kMSFormColumnWidth, kMSFormLineHeight);
    auto& email = NamedControl<platform::TEdit>(*this, "EmailEdit", "", kMSFormColumnLeft, block(22), kMSFormColumnWidth, 22);
    email.SetText(platform::Utf8ToUtf16(c.EmailText));
  }
  const int32_t buttons = block(kMSFormButtonHeight);
  auto& right = NamedControl<platform::TButton>(*this, "DontSendButton", c.RightButtonCaption,
                                                kMSFormColumnLeft + kMSFormColumnWidth - kMSFormButtonWidth, buttons, kMSFormButtonWidth, kMSFormButtonHeight);
  right.OnClick = [this] { Press(&TMSStyleDialog::PressDontSend); };
  right.Default = c.RightButtonIsDefault || !c.SendButtonVisible;
  right.Cancel = true;
  platform::TButton* focused = &right;
  if (c.SendButtonVisible) {
    auto& send = NamedControl<platform::TButton>(*this, "SendButton", c.SendButtonCaption,
                                                 kMSFormColumnLeft + kMSFormColumnWidth - 2 * kMSFormButtonWidth - 8, buttons, kMSFormButtonWidth, kMSFormButtonHeight);
    send.OnClick = [this] { Press(&TMSStyleDialog::PressSend); };
    send.Default = !c.RightButtonIsDefault;
    if (send.Default) focused = &send;
  }
  if (c.CustomButtonVisible) {
    auto& custom = NamedControl<platform::TButton>(*this, "CustomButton", c.CustomButtonCaption, kMSFormColumnLeft, buttons,
                                                   kMSFormButtonWidth, kMSFormButtonHeight);
    custom.OnClick = [this] { Press(&TMSStyleDialog::PressCustomButton); };
  }
  SetBounds(0, 0, kMSFormWidth, y + 8);
  // The keys reach the default button, not the message.
  SetActiveControl(focused);
  OnShow = [this] { fDialog.Paint(); };
}

void TMSStyleExceptionForm::WriteBack() {
  TMSStyleDialogControls& c = fDialog.Controls();
  if (auto* terminate = dynamic_cast<platform::TCheckBox*>(FindComponent("TerminateCheckBox")))
    c.TerminateChecked = terminate->Checked();
  if (auto* reproduce = dynamic_cast<platform::TControl*>(FindComponent("ReproduceMemo"))) c.ReproduceText = TextOf(*reproduce);
  if (auto* email = dynamic_cast<platform::TControl*>(FindComponent("EmailEdit"))) c.EmailText = TextOf(*email);
}

void TMSStyleExceptionForm::Press(void (TMSStyleDialog::*press)()) {
  fDialog.UserActivity();
  WriteBack();
  (fDialog.*press)();
  CloseWhenEnded();
}

}  // namespace qm::crashreport
