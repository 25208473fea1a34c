// Small drawing routines shared by the cell painter, the word cloud and
// the list boxes: graded colour fills and sort-direction triangles. The
// bitmap and recording routines they sit beside are the canvas layer's own
// and are named here so that callers find them in one place.
#pragma once

#include <cstdint>

#include "platform/ui/canvas.h"

namespace qm::views {

// A colour that holds no RGB value: "nothing chosen".
inline constexpr platform::TColor clNone = 0x1FFFFFFF;

struct TPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// A triangle with its base centred on point, height pixels tall, outlined in
// colour (which becomes the pen's) and filled with the canvas's brush.
// Pointing down, the base is at point.y and the tip below it; pointing up,
// the tip is at point.y and the base below it.
void DrawTriangle(platform::TCanvas& canvas, platform::TColor colour, TPoint point, int32_t height,
                  int32_t base_width, bool pointing_down);

// Fills rect in bands graded from colour_from to colour_to, left to right
// when horizontal, else top to bottom. There are at most as many bands as
// the rectangle is pixels long less one, and at least one. When a colour is
// clNone the rectangle is filled plainly with the other one.
void GradientFillRect(platform::TCanvas& canvas, platform::TColor colour_from, platform::TColor colour_to,
                      bool horizontal, platform::TRect rect, int32_t bands);

using platform::CopyCanvasRectToBitmap;
using platform::DrawBitmapInRect;
using platform::ImageToMetafile;

}  // namespace qm::views
