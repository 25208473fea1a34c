// TClipboard: the program's clipboard, held in memory. It carries what a
// copy puts there: a unicode text, a picture (a recording), or both. Like
// a system clipboard it must be opened before it is changed, and it can be
// held by someone else, when opening fails; a test makes it busy to see
// how a copy copes.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/ui/metafile.h"

namespace qm::platform {

// Raised when the clipboard cannot be opened or changed.
class EClipboardError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TClipboard {
public:
  // EClipboardError while busy or already open. Opening for a change empties
  // what was there once the first format is set.
  void Open();
  void Close();
  bool IsOpen() const { return fOpen; }

  // Both need the clipboard open (EClipboardError otherwise). Setting one
  // format after Open clears the others the clipboard held before.
  void SetAsText(const std::u16string& text);
  void SetPicture(std::unique_ptr<TMetafile> picture);

  bool HasText() const { return fHasText; }
  bool HasPicture() const { return fPicture != nullptr; }
  const std::u16string& AsText() const { return fText; }
  // Null when there is none.
  const TMetafile* Picture() const { return fPicture.get(); }
  void Clear();
  // Goes up each time the clipboard closes after a change: how a screen
  // that mirrors the clipboard on the desktop tells that it has news.
  uint64_t Changes() const { return fChanges; }

  // The number of Open calls that fail from now on (someone else holds the
  // clipboard).
  void SetBusyForOpens(int count) { fBusyOpens = count; }

private:
  void BeginChange();

  bool fOpen = false;
  bool fChangedSinceOpen = false;
  uint64_t fChanges = 0;
  int fBusyOpens = 0;
  bool fHasText = false;
  std::u16string fText;
  std::unique_ptr<TMetafile> fPicture;
};

// The one clipboard of the program.
TClipboard& Clipboard();

}  // namespace qm::platform
