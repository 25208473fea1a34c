// Sections of a heading row: clicks, resizing and drawing.
#include "views/header_control.h"

#include <algorithm>
#include <cstdlib>

namespace qm::views {

using platform::TRect;

// Turns mouse events, given in the header's own coordinates, into section clicks and resizes, and
// paints the sections. MouseDown decides which of the two a press starts and records it in
// fPressed or fDragged; MouseMove resizes while fDragged is set, and MouseUp clears both and may
// report a click. Positions are summed from the widths in Sections on each call, so a new width
// moves the sections to its right at once.
void THeaderControl::ClickSection(int32_t i) {
  if (HasSection(i) && OnSectionClick) OnSectionClick(*this, i);
}

void THeaderControl::ResizeSection(int32_t i, int32_t width) {
  if (!HasSection(i)) return;
  Sections[static_cast<std::size_t>(i)].Width = std::max(width, 0);
  if (OnSectionResize) OnSectionResize(*this, i);
}

TRect THeaderControl::SectionRect(int32_t i) const {
  int32_t left = 0;
  for (int32_t k = 0; k < i && HasSection(k); ++k) left += Sections[static_cast<std::size_t>(k)].Width;
  const int32_t width = HasSection(i) ? Sections[static_cast<std::size_t>(i)].Width : 0;
  return {left, 0, left + width, Height()};
}

int32_t THeaderControl::SectionAt(int32_t x) const {
  for (int32_t i = 0; HasSection(i); ++i)
    if (const TRect r = SectionRect(i); x >= r.Left && x < r.Right) return i;
  return -1;
}

void THeaderControl::MouseDown(platform::TMouseButton button, platform::TShiftState, int32_t x, int32_t) {
  fPressed = fDragged = -1;
  if (button != platform::TMouseButton::mbLeft) return;
  // The loop has no early exit, so the last matching edge wins: with widths 50, 0 and 40 a press
  // at x 51 takes section 1, and a section shrunk to nothing can be widened again.
  for (int32_t i = 0; HasSection(i); ++i)
    if (std::abs(x - SectionRect(i).Right) <= kEdgeGrip) fDragged = i;
  if (fDragged < 0) fPressed = SectionAt(x);
}

void THeaderControl::MouseMove(platform::TShiftState, int32_t x, int32_t) {
  // The left edge does not depend on the section's own width, so it stays put during the drag; a
  // pointer left of it gives a negative width, which ResizeSection raises to 0.
  if (fDragged >= 0) ResizeSection(fDragged, x - SectionRect(fDragged).Left);
}

void THeaderControl::MouseUp(platform::TMouseButton button, platform::TShiftState, int32_t x, int32_t) {
  // Copied and cleared before the click handler runs, so the handler finds no press pending.
  const int32_t pressed = fPressed;
  fPressed = fDragged = -1;
  if (button == platform::TMouseButton::mbLeft && pressed >= 0 && SectionAt(x) == pressed) ClickSection(pressed);
}

void THeaderControl::Paint(platform::TCanvas& canvas, const TRect& area) {
  platform::TControl::Paint(canvas, area);
  for (int32_t i = 0; HasSection(i); ++i) {
    TRect r = SectionRect(i);
    r = {area.Left + r.Left, area.Top + r.Top, area.Left + r.Right, area.Top + r.Bottom};
    const THeaderSection& section = Sections[static_cast<std::size_t>(i)];
    if (section.Style == THeaderSectionStyle::hsOwnerDraw && OnDrawSection) {
      OnDrawSection(*this, i, r, canvas);
      continue;
    }
    canvas.Font = Font;
    canvas.Brush.Style = platform::TBrushStyle::bsClear;
    canvas.TextOut(r.Left + 2, r.Top, section.Text);
  }
}

}  // namespace qm::views
