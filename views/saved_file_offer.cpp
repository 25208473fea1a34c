// The question after a save and the opening that follows a Yes.
#include "views/saved_file_offer.h"

#include "platform/rt/message_dialog.h"
#include "platform/rt/resources.h"
#include "platform/rt/utf.h"
#include "platform/services/editor_launch.h"
#include "platform/services/transcript.h"

namespace qm::views {

bool AskViewSavedFileNow(const std::u16string& file_name, const std::u16string& extra_text) {
  using platform::ResourceText;
  platform::TMessageDlgOptions question;
  question.kind = platform::TMessageKind::Confirmation;
  question.buttons = platform::TMessageButtons::YesNo;
  const std::u16string text =
      file_name + extra_text + u"\r" + ResourceText("_QMSavedOK") + u"\r" + ResourceText("_QMViewFileNow");
  return platform::FormCentredMessageDlg("_QMViewFileNow", text, question) == platform::mrYes;
}

void OfferToViewSavedFile(const std::string& file_name, const std::u16string& extra_text) {
  if (!AskViewSavedFileNow(platform::Utf8ToUtf16(file_name), extra_text)) return;
  // A run without a screen has nobody to show the file to: its transcript
  // names the file instead.
  if (!platform::ScreenAvailable()) {
    platform::WriteTranscriptLine("saved file: with a screen, " + file_name + " would be opened on the desktop");
    return;
  }
  try {
    platform::OpenWithDesktop(file_name, platform::NothingOpenedMessage(file_name));
  } catch (...) {
    // Seeing the file is a courtesy; its save has already succeeded.
  }
}

}  // namespace qm::views
