// Solid fills and one-pixel frames for the dialogs' own painting.
#include "crashreport/report/dialog_canvas.h"

namespace qm::crashreport {

// Paints flat rectangles, and builds a frame from four of them. Painting leaves the canvas's brush
// solid and in the given colour.
void FillSolid(platform::TCanvas& canvas, const platform::TRect& r, platform::TColor colour) {
  canvas.Brush.Style = platform::TBrushStyle::bsSolid;
  canvas.Brush.Color = colour;
  canvas.FillRect(r);
}

void FrameSolid(platform::TCanvas& canvas, const platform::TRect& r, platform::TColor colour) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  FillSolid(canvas, {r.Left, r.Top, r.Right, r.Top + 1}, colour);
  // The far edges start one pixel in, so the strips stay inside r. The corners are painted twice
  // in one colour.
  FillSolid(canvas, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, colour);
  FillSolid(canvas, {r.Left, r.Top, r.Left + 1, r.Bottom}, colour);
  FillSolid(canvas, {r.Right - 1, r.Top, r.Right, r.Bottom}, colour);
}

}  // namespace qm::crashreport
