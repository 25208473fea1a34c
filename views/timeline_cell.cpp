// Time-line plot cells.
#include "views/timeline_cell.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "concordance/timeline_periods.h"
#include "platform/rt/datetime.h"

namespace qm::views {

namespace {

using platform::TCanvas;
using platform::TColor;
using platform::TRect;

// Draws a time-line plot into one grid cell: per period a date label, a bar for its words, and a
// point on each of two curves, one for words and one for hits. DrawTimeLinePlot lays down the
// frame and guide lines first, then goes through the periods from left to right, joining each
// point to the one before. The helpers keep their pixels inside the cell, Scaled turns counts into
// heights measured up from the bottom, and JulianDateStrFromTimelineData finds each label by
// stepping through the periods.
constexpr int32_t kLabelFontSize = 8;

// Right and bottom are exclusive, so the last column drawn is Right - 1.
bool Inside(const TRect& r, int32_t x, int32_t y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

// A one-pixel line from (x0, y0) to (x1, y1), cut to the cell.
void Line(TCanvas& canvas, const TRect& cell, int32_t x0, int32_t y0, int32_t x1, int32_t y1, TColor colour) {
  const int32_t dx = std::abs(x1 - x0);
  const int32_t dy = -std::abs(y1 - y0);
  const int32_t sx = x0 < x1 ? 1 : -1;
  const int32_t sy = y0 < y1 ? 1 : -1;
  int32_t error = dx + dy;
  while (true) {
    // Pixels outside are skipped but still stepped through, so a cut line keeps its slope.
    if (Inside(cell, x0, y0)) canvas.SetPixel(x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    // Taken once, so that both tests see the error from before the x step. From (0, 0) to (4, 2)
    // this sets (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2).
    const int32_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

// A horizontal dash-dot-dot line across the cell.
void DashDotDotLine(TCanvas& canvas, const TRect& cell, int32_t y, TColor colour) {
  constexpr bool kPattern[] = {true, true, true, true, true, true, false, false, true, false, false, true, false, false};
  constexpr int32_t kLength = sizeof kPattern / sizeof kPattern[0];
  for (int32_t x = cell.Left; x < cell.Right; ++x)
    if (kPattern[(x - cell.Left) % kLength] && Inside(cell, x, y)) canvas.SetPixel(x, y, colour);
}

// A diameter of 4 at x = 50 spans 48 to 52. The box is narrowed at the cell's edge, so a dot there
// is squeezed rather than cut. Pen and brush stay changed afterwards.
void Dot(TCanvas& canvas, const TRect& cell, int32_t x, int32_t y, int32_t diameter, TColor colour) {
  const int32_t r = diameter / 2;
  const TRect dot{std::max(cell.Left, x - r), std::max(cell.Top, y - r), std::min(cell.Right, x - r + diameter),
                  std::min(cell.Bottom, y - r + diameter)};
  if (dot.IsEmpty()) return;
  canvas.Pen.Color = colour;
  canvas.Brush.Color = colour;
  canvas.Brush.Style = platform::TBrushStyle::bsSolid;
  canvas.Ellipse(dot);
}

// round(scale x value / max(1, largest)).
int32_t Scaled(int32_t scale, int32_t value, int32_t largest) {
  // Computed in double, so the product cannot overflow an int: 40 x 3 / 8 gives 15. A largest
  // value of 0 is taken as 1 to avoid dividing by zero.
  return static_cast<int32_t>(std::lround(static_cast<double>(scale) * value / std::max(1, largest)));
}

// Drops characters from the front until the label is narrower than width, keeping the end of the
// date. A width of 0 or less gives an empty label.
std::u16string ShortenedFromTheLeft(TCanvas& canvas, std::u16string label, int32_t width) {
  while (!label.empty() && canvas.TextExtent(label).cx >= width) label.erase(0, 1);
  return label;
}

struct TPlotPoint {
  int32_t x = 0;
  int32_t y = 0;
};

}  // namespace

// Here u counts from 1. The end of one period serves as the start of the next, so u = 3 moves on
// twice from the first start.
std::u16string JulianDateStrFromTimelineData(const concordance::TTimeLineDataRec& data, int32_t u) {
  const auto basis = static_cast<platform::TTimeLinePlotbase>(data.basis);
  double start = concordance::StartOfPeriod(data.start, basis);
  for (int32_t i = 1; i < u; ++i) start = concordance::EndOfPeriod(start, basis);
  return platform::JulianToStringRemovingConst(start, basis);
}

void DrawTimeLinePlot(TCanvas& canvas, const TRect& rect, const TGridCellRec& rec, const TPlotCellLooks& looks) {
  const concordance::TTimeLineDataRec& data = rec.timeline;
  if (rect.IsEmpty() || data.per_period.empty() || data.hits == 0 || data.periods == 0) return;
  const TPlotBand band = PlotBandOf(rect, looks.lines_per_row);
  const int32_t lh = band.line_height;
  const TRulerAndPlotFeatures& colours = looks.features;
  // Limited by the entries really present, so the loop cannot read past per_period.
  const int32_t periods = std::min<int32_t>(std::abs(data.periods), static_cast<int32_t>(data.per_period.size()));
  const double step = static_cast<double>(rect.Width()) / std::max(1, periods);

  VerticalLine(canvas, rect.Left, rect.Top, rect.Bottom, colours.frame);
  VerticalLine(canvas, rect.Right - 1, rect.Top, rect.Bottom, colours.frame);
  const int32_t kept_size = canvas.Font.Size;
  canvas.Font.Size = kLabelFontSize;
  const int32_t text_height = canvas.TextExtent(u"Ig").cy;
  const int32_t bottom = rect.Bottom - 1;
  Line(canvas, rect, rect.Left, bottom, rect.Right - 1, bottom, platform::clBlack);
  DashDotDotLine(canvas, rect, bottom - text_height, kTimeLineSilver);
  DashDotDotLine(canvas, rect, bottom - 2 * text_height, kTimeLineSilver);

  const int32_t dot = periods > 2 ? 4 : 6;
  TPlotPoint words_before;
  TPlotPoint hits_before;
  canvas.Brush.Style = platform::TBrushStyle::bsClear;
  for (int32_t u = 1; u <= periods; ++u) {
    const auto [hits, words] = data.per_period[static_cast<std::size_t>(u - 1)];
    // Rounded from u x step each time, so rounding errors do not add up. A width of 100 from 0
    // with 3 periods gives 32, 66 and 99, the last falling on the right frame line.
    const int32_t x_u = rect.Left + static_cast<int32_t>(std::lround(u * step)) - 1;
    const int32_t x_prev = rect.Left + static_cast<int32_t>(std::lround((u - 1) * step)) + 1;

    const std::u16string label =
        ShortenedFromTheLeft(canvas, JulianDateStrFromTimelineData(data, u), static_cast<int32_t>(step) - 2);
    if (!label.empty()) {
      // Even periods sit half a text height lower, so neighbouring labels are easier to tell
      // apart, but no lower than the band's line height allows.
      const int32_t y = u % 2 == 1 ? band.top : std::min(band.top + lh - text_height, band.top + text_height / 2);
      canvas.Font.Color = platform::clBlack;
      canvas.Brush.Style = platform::TBrushStyle::bsClear;
      canvas.TextOut(x_u - canvas.TextExtent(label).cx, y, label);
    }
    VerticalLine(canvas, x_u, rect.Top, rect.Bottom, u == periods ? colours.frame : colours.division);
    // At least one pixel, so a period without words still shows a bar. The bar is scaled to one
    // line height and the curves to two: at half the largest count and a line height of 20, the
    // bar is 10 high and the point 20 up.
    const int32_t bar = std::max(1, Scaled(lh, words, data.max_words));
    canvas.Brush.Color = kTimeLineSilver;
    // The right edge is kept from falling left of x_prev when the periods are very narrow.
    canvas.FillRect({x_prev, std::max(rect.Top, bottom - bar), std::max(x_prev, x_u), bottom});

    const int32_t middle = (x_prev + x_u) / 2;
    const TPlotPoint words_at{middle, bottom - Scaled(2 * lh, words, data.max_words)};
    const TPlotPoint hits_at{middle, bottom - Scaled(2 * lh, hits, data.max_hits)};
    // The first period has no point before it. Each segment is drawn after the bar it runs into,
    // which would otherwise cover it.
    if (u > 1) {
      Dot(canvas, rect, words_before.x, words_before.y, dot, kTimeLineSilver);
      Line(canvas, rect, words_before.x, words_before.y, words_at.x, words_at.y, kTimeLineSilver);
      Dot(canvas, rect, hits_before.x, hits_before.y, dot, kTimeLineHitsDot);
      Line(canvas, rect, hits_before.x, hits_before.y, hits_at.x, hits_at.y, kTimeLineHitsLine);
    }
    words_before = words_at;
    hits_before = hits_at;
  }
  // The loop draws only the dots of earlier points, so the last pair is added here; with a single
  // period these are the only dots.
  Dot(canvas, rect, words_before.x, words_before.y, dot, kTimeLineSilver);
  Dot(canvas, rect, hits_before.x, hits_before.y, dot, kTimeLineHitsDot);
  canvas.Font.Size = kept_size;
}

}  // namespace qm::views
