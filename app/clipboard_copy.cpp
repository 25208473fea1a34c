// Copying to the clipboard, with a message when it is held elsewhere.
#include "app/clipboard_copy.h"

#include "platform/rt/messages.h"
#include "platform/rt/utf.h"

namespace qm::app {

bool CopyToClipboard(const std::u16string& what, const std::function<void(platform::TClipboard&)>& put) {
  platform::TClipboard& clipboard = platform::Clipboard();
  try {
    clipboard.Open();
    put(clipboard);
    clipboard.Close();
  } catch (const platform::EClipboardError& e) {
    if (clipboard.IsOpen()) clipboard.Close();
    platform::ShowErrorMessage(u"The " + what + u" could not be copied: " + platform::Utf8ToUtf16(e.what()));
    return false;
  }
  return true;
}

}  // namespace qm::app
