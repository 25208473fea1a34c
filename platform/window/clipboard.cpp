// The in-memory clipboard.
#include "platform/window/clipboard.h"

namespace qm::platform {

// Guards changes to the one in-memory clipboard with an open flag. The order is Open, SetAsText or
// SetPicture, then Close, which counts one change however many formats were set.
void TClipboard::Open() {
  if (fBusyOpens > 0) {
    --fBusyOpens;
    throw EClipboardError("the clipboard is held by another window");
  }
  if (fOpen) throw EClipboardError("the clipboard is already open");
  fOpen = true;
  fChangedSinceOpen = false;
}

void TClipboard::Close() {
  if (fOpen && fChangedSinceOpen) ++fChanges;
  fOpen = false;
}

void TClipboard::BeginChange() {
  if (!fOpen) throw EClipboardError("the clipboard is not open");
  // Only the session's first change empties the old content, so a text and a picture set together
  // both stay.
  if (!fChangedSinceOpen) Clear();
  fChangedSinceOpen = true;
}

void TClipboard::SetAsText(const std::u16string& text) {
  BeginChange();
  fText = text;
  fHasText = true;
}

void TClipboard::SetPicture(std::unique_ptr<TMetafile> picture) {
  BeginChange();
  fPicture = std::move(picture);
}

void TClipboard::Clear() {
  if (fOpen) fChangedSinceOpen = true;
  fHasText = false;
  fText.clear();
  fPicture.reset();
}

TClipboard& Clipboard() {
  static TClipboard clipboard;
  return clipboard;
}

}  // namespace qm::platform
