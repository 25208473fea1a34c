// The window of an exception dialog's form. The desktop frames it, or, with
// the library's own look, nobody does and the dialog draws its frame and
// caption itself (the geometry, colours and gradient of dialog_caption.h),
// in the place the desktop's frame would take: its controls then stand on
// the client area inside that frame. A press on the drawn caption moves the
// window, and on a sizing border sizes it. The window stays above the
// desktop's other windows while the dialog is top-most.
#pragma once

#include <cstdint>

#include "crashreport/report/dialog_caption.h"
#include "crashreport/report/dialog_layout_support.h"
#include "crashreport/report/facts_window_system.h"
#include "platform/window/form.h"
#include "platform/window/mouse_buttons.h"

namespace qm::crashreport {

// The drawn frame: it covers the whole window, under the client's controls,
// and paints the client area in its Color (the dialog's face). The
// caption's text is its form's Caption.
class TDialogFrame final : public platform::TControl, public platform::TWindowFramePart {
public:
  TDialogFrame();

  // Painted in the active or the inactive colours.
  bool Active = true;
  // The expanded detailed dialog's border: the window is sized by it, and
  // Inner and the band are framed whole.
  bool SizingBorder = false;
  // The caption's text one pixel above the band's middle.
  bool TextRaised = true;
  platform::TFont CaptionFont;

  TCaptionRects Rects() const;
  TWindowRect ClientRect() const;
  platform::TWindowPart PartAt(int32_t x, int32_t y) const override;

protected:
  void Paint(platform::TCanvas& canvas, const platform::TRect& area) override;
};

class TDialogForm : public platform::TForm {
public:
  // Where the dialog's controls stand: the form itself, or with the own
  // frame the client area inside it. Names are looked up there too.
  platform::TControl& Client() {
    return fClient != nullptr ? *fClient : static_cast<platform::TControl&>(*this);
  }
  const platform::TControl& Client() const {
    return fClient != nullptr ? *fClient : static_cast<const platform::TControl&>(*this);
  }

  // The library's own look from now on: the form's Caption drawn in its own
  // caption, the client area filled with face.
  void DrawOwnFrame(platform::TColor face);
  bool DrawsOwnFrame() const { return fFrame != nullptr; }
  TDialogFrame* OwnFrame() const { return fFrame; }
  // The own frame's border: a sizing border or a fixed one, and where its
  // caption's text stands. Nothing without the own frame.
  void SetOwnFrameStyle(bool sizingBorder, bool textRaised);
  void KeepOnTop(bool topMost);

  // The frame around the client area as the dialogs' layouts reckon it:
  // the drawn one, or the desktop's as the layouts assume it.
  TDialogSystemMetrics FrameMetrics() const;
  // The window's rectangle for a client area of that size at (left, top)
  // of the screen, and the form made for a window of that rectangle.
  TWindowRect WindowRectFor(int32_t left, int32_t top, int32_t clientWidth, int32_t clientHeight) const;
  void SetWindowRect(const TWindowRect& window);
  // The window's outer size.
  int32_t WindowWidth() const;
  int32_t WindowHeight() const;
  int32_t ClientWidth() const { return Client().Width(); }
  int32_t ClientHeight() const { return Client().Height(); }

protected:
  // The frame and the client area follow the window's size first.
  void Resize() override;

private:
  // Left, top, right and bottom: how far the window reaches beyond the
  // client area.
  TWindowRect Margins() const;

  TDialogFrame* fFrame = nullptr;
  platform::TControl* fClient = nullptr;
};

}  // namespace qm::crashreport
