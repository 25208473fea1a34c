// The word-cloud window: the picture the key-word engine draws of a list's
// words (keywords/word_cloud_form.h), shown on a form of its own so that a
// person sees the cloud the command made, and a script can take a
// snapshot of it. A side panel holds the Copy, Print and Refresh buttons
// and, under them, the details of the list row whose word the pointer is
// over.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/bitmap.h"
#include "platform/ui/image.h"
#include "platform/ui/metafile.h"
#include "platform/window/button.h"
#include "platform/window/control.h"
#include "platform/window/mouse_buttons.h"
#include "views/stylable_form.h"

namespace qm::app {

// The cloud's picture, the whole of it: a page taller or wider than the
// control is shown scaled down to fit, centred, so that no word is cut at
// the window's edge; a smaller one at its own size.
class TCloudPicture : public platform::TControl, public platform::TMouseTarget {
public:
  // Keeps a copy of picture; false when it cannot be read.
  bool Take(const platform::TImage& picture);
  bool Empty() const { return fPicture == nullptr; }
  // Where the picture stands in the control, at the size it is shown.
  platform::TRect Shown() const;
  // The point of the picture shown at (x, y) of the control.
  platform::TPoint PicturePoint(int32_t x, int32_t y) const;

  // The pointer at (X, Y) of the picture.
  std::function<void(int32_t X, int32_t Y)> OnPointerAt;

  void MouseDown(platform::TMouseButton, platform::TShiftState, int32_t, int32_t) override {}
  void MouseMove(platform::TShiftState shift, int32_t x, int32_t y) override;
  void MouseUp(platform::TMouseButton, platform::TShiftState, int32_t, int32_t) override {}

protected:
  void Paint(platform::TCanvas& canvas, const platform::TRect& area) override;

private:
  // Shown size over the picture's size: at most 1.
  double Scale() const;
  std::unique_ptr<platform::TMetafile> fPicture;
};

// Lines of text, one under the other.
class TCloudRowDetails : public platform::TControl {
public:
  std::vector<std::u16string> Lines;

protected:
  void Paint(platform::TCanvas& canvas, const platform::TRect& area) override;
};

class TWordCloudWindow : public views::TGvStylableForm {
public:
  TWordCloudWindow();

  // Shows picture with caption, the window sized to it within the screen.
  // False when the picture cannot be read.
  bool ShowCloud(platform::TImage& picture, const std::u16string& caption);
  // The picture changed (a word highlighted): shown again as it is now.
  bool RedrawCloud(platform::TImage& picture);

  platform::TButton& CopyButton;
  platform::TButton& PrintButton;
  platform::TButton& RefreshButton;
  TCloudPicture& Picture;
  TCloudRowDetails& RowDetails;
  // The buttons' clicks.
  std::function<void()> OnCopy;
  std::function<void()> OnPrint;
  std::function<void()> OnRefresh;

private:
  void LayOut();
};

// Puts a copy of the recording on the program's clipboard; a clipboard
// that cannot be opened is said in a message, and false returned.
bool PutPictureOnClipboard(const platform::TMetafile& picture);

}  // namespace qm::app
