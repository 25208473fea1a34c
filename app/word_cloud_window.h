// The word-cloud window: the picture the key-word engine draws of a list's
// words (keywords/word_cloud_form.h), shown on a form of its own so that a
// person sees the cloud the command made, and a script can take a
// snapshot of it; its Copy button puts the picture on the clipboard.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/bitmap.h"
#include "platform/ui/image.h"
#include "platform/ui/metafile.h"
#include "platform/window/button.h"
#include "platform/window/control.h"
#include "views/stylable_form.h"

namespace qm::app {

// The control that shows a picture, top-left, at its own size.
class TCloudPicture : public platform::TControl {
public:
  // Keeps a copy of the picture's pixels; false when it cannot be read.
  bool Take(platform::TImage& picture);
  const platform::TBitmap& Pixels() const { return fPixels; }

protected:
  void Paint(platform::TCanvas& canvas, const platform::TRect& area) override;

private:
  platform::TBitmap fPixels;
};

class TWordCloudWindow : public views::TGvStylableForm {
public:
  TWordCloudWindow();

  // Shows picture with caption, the window sized to it within the screen.
  // False when the picture cannot be read.
  bool ShowCloud(platform::TImage& picture, const std::u16string& caption);

  platform::TButton& CopyButton;
  TCloudPicture& Picture;
  // The Copy button's click.
  std::function<void()> OnCopy;
};

// Puts a copy of the recording on the program's clipboard; a clipboard
// that cannot be opened is said in a message, and false returned.
bool PutPictureOnClipboard(const platform::TMetafile& picture);

}  // namespace qm::app
