// TScreen: the desktop the forms stand on: its size and work area, its
// monitors and pixels per inch (headless: one monitor that is the whole
// screen, with no task bar, at 96 pixels per inch; on a desktop what the
// display reports), the forms that exist and which shown form is active.
// The primary monitor's top-left corner is (0, 0); the others may lie at
// negative places.
//
// Showing a form makes it the active one; hiding the active form makes the
// form shown before it active again, which then hears OnActivate once more,
// as a window does when the dialog over it closes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/graphics.h"

namespace qm::platform {

class TForm;

struct TMonitor {
  TRect BoundsRect;
  TRect WorkareaRect;
  bool Primary = false;
};

// A frame width a window manager states as a 32-bit CARDINAL, handed over
// in a long (its upper bits a copy of the sign bit or zeros): as wide as
// an int32_t reaches at most. Cut to an int32_t it would come out
// negative past that, and count as no frame at all.
int32_t FrameWidthOfCardinal(long item);

class TScreen {
public:
  // The primary monitor's size and work area.
  int32_t Width() const { return fWidth; }
  int32_t Height() const { return fHeight; }
  // The whole screen unless a display said otherwise.
  TRect WorkAreaRect() const { return fWorkArea.value_or(TRect{0, 0, fWidth, fHeight}); }
  // Where a form's bounds may stand for the whole window, the desktop's
  // frame around it too, to be in the work area. A form's Left and Top are
  // where its frame begins; its Width and Height are its inside's.
  TRect RoomForWindows() const;
  int32_t PixelsPerInch() const { return fPixelsPerInch; }
  // The colour depth a display reports; 0 headless.
  int32_t BitsPerPixel() const { return fBitsPerPixel; }
  // The primary monitor first; the whole screen alone unless a display
  // said otherwise.
  int32_t MonitorCount() const;
  TMonitor Monitors(int32_t index) const;
  // The monitor that holds the point, else the nearest one.
  TMonitor MonitorAt(const TPoint& point) const;

  // What a display reports; negative sizes count as 0, a resolution below
  // 1 as 96 pixels per inch, monitors without the primary as none.
  void SetSize(int32_t width, int32_t height);
  void SetWorkArea(const TRect& area) { fWorkArea = area; }
  // How far the desktop's frame reaches beyond a window's inside on each
  // side (none headless); negative widths count as 0. True when that
  // changes what was known.
  bool SetWindowFrame(const TRect& widths);
  // Whether a display has measured such a frame: until a window manager
  // has framed a window, a place worked out for the room is a guess.
  bool WindowFrameKnown() const { return fWindowFrame != TRect{}; }
  // How tall a form's menu bar is, between the frame and the form's inside
  // (none headless); negative counts as 0.
  int32_t MenuBarHeight() const { return fMenuBarHeight; }
  void SetMenuBarHeight(int32_t height) { fMenuBarHeight = height > 0 ? height : 0; }
  void SetPixelsPerInch(int32_t pixels_per_inch);
  void SetBitsPerPixel(int32_t bits) { fBitsPerPixel = bits > 0 ? bits : 0; }
  void SetMonitors(std::vector<TMonitor> monitors);

  // Every form that exists, in creation order.
  const std::vector<TForm*>& Forms() const { return fForms; }
  // The shown form most recently activated; nullptr when none is shown.
  TForm* ActiveForm() const { return fShown.empty() ? nullptr : fShown.back(); }

  TScreen();

private:
  friend class TForm;
  void AddForm(TForm& form);
  void RemoveForm(TForm& form);
  // Puts the form on top of the shown ones; true when it was not on top.
  bool BringToTop(TForm& form);
  // Takes the form from the shown ones; the form now on top, when the
  // hidden one was on top, else nullptr.
  TForm* TakeShown(TForm& form);

  int32_t fWidth = 1920;
  int32_t fHeight = 1080;
  std::optional<TRect> fWorkArea;
  TRect fWindowFrame;
  int32_t fMenuBarHeight = 0;
  int32_t fPixelsPerInch;
  int32_t fBitsPerPixel = 0;
  std::vector<TMonitor> fMonitors;
  std::vector<TForm*> fForms;
  std::vector<TForm*> fShown;
};

// The one screen of the process.
TScreen& Screen();

}  // namespace qm::platform
