// The exception dialogs as questions to the message responder.
#include "crashreport/report/dialog_responder_view.h"

#include "crashreport/report/dialog_detailed.h"
#include "crashreport/report/dialog_msstyle.h"
#include "crashreport/report/dialog_request.h"
#include "platform/rt/messages.h"
#include "platform/rt/utf.h"

namespace qm::crashreport {

namespace {

// Blocks of text joined by an empty line; empty blocks left out.
std::string Paragraphs(std::initializer_list<std::string> blocks) {
  std::string text;
  for (const std::string& block : blocks) {
    if (block.empty()) continue;
    // The separator goes in only once something stands before it, so "A", "" and "B" give "A", one
    // empty line, then "B", with no gap at either end.
    if (!text.empty()) text += "\n\n";
    text += block;
  }
  return text;
}

}  // namespace

platform::TModalResult TResponderExceptionDialogView::Ask(const std::string& caption, const std::string& text,
                                                          bool sendChoice, bool sendByDefault, const char* resourceID,
                                                          bool stayOnTop) const {
  platform::TMessageRequest request;
  request.caption = platform::Utf8ToUtf16(caption);
  request.text = platform::Utf8ToUtf16(text);
  request.kind = platform::TMessageKind::Error;
  request.buttons = sendChoice ? platform::TMessageButtons::YesNo : platform::TMessageButtons::Ok;
  // The default has to be one of the buttons offered: OK for a box that only informs, otherwise
  // Yes or No as sendByDefault says.
  request.default_answer = !sendChoice ? platform::mrOk : sendByDefault ? platform::mrYes : platform::mrNo;
  request.resource_id = resourceID;
  request.stay_on_top = stayOnTop;
  // With defaults on, AskUser is not called at all, so the calling thread does not wait.
  return fWithDefaults ? request.default_answer : platform::AskUser(request);
}

void TResponderExceptionDialogView::MessageBox(const std::string& text, const std::string& caption, bool topMost) {
  Ask(caption, text, false, false, "crashreport.message", topMost);
}

bool TResponderExceptionDialogView::AskYesNo(const std::string& text, const std::string& caption) {
  // With defaults on the answer is No, the same default the base class gives its question. The
  // qualified call reaches that base version instead of calling this override again.
  return !fWithDefaults && TExceptionDialogView::AskYesNo(text, caption);
}

void TResponderExceptionDialogView::RunMSStyleDialog(TMSStyleDialog& dialog) {
  dialog.Init();
  // Painting is reported before the question because ShowExceptionDialog puts up its fall-back box
  // and records an error when DialogPainted is still false after the dialog.
  dialog.Paint();
  const TMSStyleDialogControls& c = dialog.Controls();
  const std::string invitation = c.SendTextsVisible ? c.Please + "\n" + c.Description : std::string();
  const platform::TModalResult answer = Ask(c.Caption, Paragraphs({c.Heading, c.Message, invitation}),
                                            c.SendButtonVisible, !c.RightButtonIsDefault, "crashreport.msstyle");
  // Only Yes sends. The OK of a box without a send choice, like No, takes the other path.
  if (answer == platform::mrYes)
    dialog.PressSend();
  else
    dialog.PressDontSend();
  // A refused entry (an implausible e-mail address) cannot be corrected here.
  if (!dialog.Ended()) dialog.Close();
}

void TResponderExceptionDialogView::RunDetailedDialog(TDetailedDialog& dialog) {
  dialog.Init();
  dialog.Paint();
  TDetailedDialogControls& c = dialog.Controls();
  const bool sendChoice = c.SendVisible;
  const platform::TModalResult answer =
      Ask(c.Caption, Paragraphs({c.MessageLabel, sendChoice ? c.SendCaption : std::string()}), sendChoice,
          c.SendChecked, "crashreport.detailed");
  // The model is told of a toggle only when the answer differs from the box: ticked and answered
  // No clears it, ticked and answered Yes changes nothing. Without a send choice the answer is OK,
  // which is not Yes and would wrongly clear a ticked box, hence the first test.
  if (sendChoice && (answer == platform::mrYes) != c.SendChecked) {
    c.SendChecked = answer == platform::mrYes;
    dialog.SendToggled();
  }
  dialog.PressOK();
  // The view may return only when the model has ended, so a dialog that PressOK leaves open is
  // closed here.
  if (!dialog.Ended()) dialog.Close();
}

void TResponderExceptionDialogView::RunRequestDialog(TReproduceRequestDialog& dialog) {
  dialog.Init();
  dialog.Paint();
  // Submit also stops the auto-close count that Init started, so no ticks need forwarding.
  dialog.Submit();
}

}  // namespace qm::crashreport
