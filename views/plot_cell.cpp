// Dispersion-plot cells.
#include "views/plot_cell.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qm::views {

namespace {

using platform::TCanvas;
using platform::TColor;
using platform::TRect;

// The position a hit is drawn at: the first half of its 8-byte item.
uint32_t PositionOf(int64_t item) { return static_cast<uint32_t>(static_cast<uint64_t>(item) & 0xFFFFFFFFu); }

}  // namespace

TPlotBand PlotBandOf(const TRect& rect, int32_t lines_per_row) {
  const int32_t lines = std::max(1, lines_per_row);
  const int32_t lh = static_cast<int32_t>(std::lround(static_cast<double>(rect.Height()) / lines));
  const int32_t inset = lines > 1 ? (rect.Height() - lh) / 2 : 0;
  return {rect.Top + inset, rect.Bottom - inset, lh};
}

void VerticalLine(TCanvas& canvas, int32_t x, int32_t top, int32_t bottom, TColor colour) {
  canvas.Brush.Color = colour;
  canvas.FillRect({x, top, x + 1, bottom});
}

void DrawDispersionPlot(TCanvas& canvas, const TRect& rect, const TGridCellRec& rec, const TPlotCellLooks& looks) {
  if (rect.IsEmpty() || rec.plot_data.empty() || rec.plot_hits == 0) return;
  const TPlotBand band = PlotBandOf(rect, looks.lines_per_row);
  const int32_t band_top = band.top;
  const int32_t band_bottom = band.bottom;
  const TRulerAndPlotFeatures& colours = looks.features;

  const int64_t n = std::llabs(static_cast<int64_t>(rec.plot_hits));
  int32_t w = rect.Width();
  VerticalLine(canvas, rect.Left, rect.Top, rect.Bottom, colours.frame);
  if (looks.uniform && rec.plot_span > n) {
    // This text ends short of the longest one: its plot takes the part of
    // the cell its length gives, at the same scale as every other text.
    w = static_cast<int32_t>(std::lround(static_cast<double>(n) * rect.Width() / rec.plot_span));
    VerticalLine(canvas, std::min(rect.Left + w, rect.Right - 1), rect.Top, rect.Bottom, colours.frame);
  } else {
    VerticalLine(canvas, rect.Right - 1, rect.Top, rect.Bottom, colours.frame);
  }
  if (w <= 0) return;

  const int32_t d = colours.divisions;
  if (looks.division_lines && d > 0)
    for (int32_t i = 1; i < d; ++i)
      VerticalLine(canvas, rect.Left + static_cast<int32_t>(std::lround(static_cast<double>(i) * w / d)), band_top,
                   band_bottom, colours.division);

  // Multiplied before it is divided, as the divisions are: a hit halfway
  // through the text stands on the middle division, not a pixel beside it
  // as a rounded scale would put it.
  const auto pixel_of = [&](std::size_t i) {
    const double position = PositionOf(rec.plot_data[i]);
    const auto x = static_cast<int32_t>(std::lround(position * w / static_cast<double>(n)));
    return std::clamp(x, 0, w - 1);
  };
  const std::size_t count = rec.plot_data.size();
  for (std::size_t i = 0; i < count; ++i) {
    const int32_t x = pixel_of(i);
    VerticalLine(canvas, rect.Left + x, band_top, band_bottom, colours.tick);
    std::size_t last = i;
    while (last + 1 < count && pixel_of(last + 1) == x) ++last;
    const auto further = static_cast<int32_t>(last - i);
    if (further == 0) continue;
    const int32_t half = further / 2;
    VerticalLine(canvas, rect.Left + x, std::max(rect.Top, band_top - half), std::min(rect.Bottom, band_bottom + half),
                 colours.several_hits);
    i = last;
  }
}

}  // namespace qm::views
