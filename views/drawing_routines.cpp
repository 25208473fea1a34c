// Graded fills and triangles, drawn with plain fills and pixels so that any
// canvas (a picture, a recording, a printed page) draws them alike.
#include "views/drawing_routines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/window/system_colours.h"

namespace qm::views {

using platform::TCanvas;
using platform::TColor;
using platform::TRect;

namespace {

// The pixels of a straight line from a to b, both ends included.
void DrawLinePixels(TCanvas& canvas, TPoint a, TPoint b, TColor colour) {
  // Bresenham's method with whole numbers: dy is held negative, so error is one signed measure of
  // how far the pixels have strayed on both axes. From (0,0) to (3,1), dx is 3, dy is -1 and error
  // starts at 2, which gives the pixels (0,0), (1,0), (2,1) and (3,1).
  const int32_t dx = std::abs(b.x - a.x);
  const int32_t dy = -std::abs(b.y - a.y);
  const int32_t step_x = a.x < b.x ? 1 : -1;
  const int32_t step_y = a.y < b.y ? 1 : -1;
  int32_t error = dx + dy;
  for (;;) {
    canvas.SetPixel(a.x, a.y, colour);
    if (a.x == b.x && a.y == b.y) return;
    // Taken once before either step, so that both tests judge the same error. When both pass, the
    // step is diagonal.
    const int32_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      a.x += step_x;
    }
    if (twice <= dx) {
      error += dx;
      a.y += step_y;
    }
  }
}

int32_t Graded(int32_t from, int32_t to, int32_t k, int32_t bands) {
  // k = 0 gives from and k = bands gives to, so bands must not be 0. From 0 to 255, step 1 of 4 is
  // 63.75 and rounds to 64.
  return from + static_cast<int32_t>(std::lround(static_cast<double>(k) * (to - from) / bands));
}

}  // namespace

void DrawTriangle(TCanvas& canvas, TColor colour, TPoint point, int32_t height, int32_t base_width,
                  bool pointing_down) {
  canvas.Pen.Color = colour;
  // Whole-number halving: base widths 4 and 5 both put the corners 2 pixels either side of
  // point.x.
  const int32_t half = base_width / 2;
  const int32_t base_y = pointing_down ? point.y : point.y + height;
  const int32_t tip_y = pointing_down ? point.y + height : point.y;
  const std::array<TPoint, 3> corners{{{point.x - half, base_y}, {point.x + half, base_y}, {point.x, tip_y}}};
  // A height of 0 is not filled, because the slope below divides by tip_y - base_y. Only the
  // outline is then drawn.
  if (canvas.Brush.Style == platform::TBrushStyle::bsSolid && height != 0) {
    const int32_t step = tip_y > base_y ? 1 : -1;
    // Goes row by row from the base to the tip, both included, upwards or downwards as step says.
    for (int32_t y = base_y; y != tip_y + step; y += step) {
      // Half the row's width, shrinking evenly from half at the base to 0 at the tip. With half 4
      // and height 4, the row 2 pixels from the base reaches 2 to each side.
      const double reach = half * (1.0 - static_cast<double>(y - base_y) / (tip_y - base_y));
      const auto left = static_cast<int32_t>(std::lround(point.x - reach));
      const auto right = static_cast<int32_t>(std::lround(point.x + reach));
      canvas.FillRect({left, y, right + 1, y + 1});
    }
  }
  // Drawn after the fill so that the outline lies on top of it. The remainder leads the last
  // corner back to the first.
  for (std::size_t i = 0; i < corners.size(); ++i)
    DrawLinePixels(canvas, corners[i], corners[(i + 1) % corners.size()], colour);
}

void GradientFillRect(TCanvas& canvas, TColor colour_from, TColor colour_to, bool horizontal, TRect rect,
                      int32_t bands) {
  if (rect.Top == rect.Bottom) return;
  if (rect.Top > rect.Bottom) std::swap(rect.Top, rect.Bottom);
  if (colour_from == clNone || colour_to == clNone) {
    const TColor plain = colour_from == clNone && colour_to != clNone ? colour_to : colour_from;
    canvas.Pen.Color = canvas.Brush.Color = platform::ColorToRGB(plain);
    canvas.FillRect(rect);
    return;
  }
  const TColor from = platform::ColorToRGB(colour_from);
  const TColor to = platform::ColorToRGB(colour_to);
  // One less than the length, because the loop below runs bands + 1 times and its last fill starts
  // on the last pixel.
  const int32_t extent = (horizontal ? rect.Width() : rect.Height()) - 1;
  // At least 1, since both band_size and Graded divide by it.
  bands = std::max(std::min(bands, extent), 1);
  const double band_size = static_cast<double>(extent) / bands;
  const int32_t far_edge = horizontal ? rect.Right : rect.Bottom;
  for (int32_t k = 0; k <= bands; ++k) {
    const int32_t red = Graded(platform::RedOf(from), platform::RedOf(to), k, bands);
    const int32_t green = Graded(platform::GreenOf(from), platform::GreenOf(to), k, bands);
    const int32_t blue = Graded(platform::BlueOf(from), platform::BlueOf(to), k, bands);
    // Red goes in the lowest byte, green in the next and blue in the third.
    canvas.Pen.Color = canvas.Brush.Color =
        static_cast<TColor>(red) | (static_cast<TColor>(green) << 8) | (static_cast<TColor>(blue) << 16);
    const int32_t start = (horizontal ? rect.Left : rect.Top) + static_cast<int32_t>(k * band_size);
    // One pixel is added before truncating so that fractional bands leave no gaps, and far_edge
    // cuts the last one. For 100 pixels and 10 bands, band_size is 9.9: fills start at 0, 9, 19
    // and so on up to 99, each 10 long except the last, which is cut to 1.
    const int32_t end = std::min(start + static_cast<int32_t>(band_size + 1), far_edge);
    if (horizontal) canvas.FillRect({start, rect.Top, end, rect.Bottom});
    else canvas.FillRect({rect.Left, start, rect.Right, end});
  }
}

}  // namespace qm::views
