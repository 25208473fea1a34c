// The dispersion plot of one grid cell: a frame, division lines and one
// tick per hit position, a tick standing for several hits on one pixel in
// its own colour and longer.
#pragma once

#include <cstdint>

#include "platform/ui/canvas.h"
#include "views/grid_cell_rec.h"
#include "views/standard_colours.h"

namespace qm::views {

struct TPlotCellLooks {
  TRulerAndPlotFeatures features;
  // Every text's plot scaled to the longest one (plot_span positions).
  bool uniform = false;
  bool division_lines = true;
  int32_t lines_per_row = 1;
};

// The rows a plot uses: one text line, in the middle of a cell of several.
struct TPlotBand {
  int32_t top = 0;
  int32_t bottom = 0;
  int32_t line_height = 0;
};
TPlotBand PlotBandOf(const platform::TRect& rect, int32_t lines_per_row);

void VerticalLine(platform::TCanvas& canvas, int32_t x, int32_t top, int32_t bottom, platform::TColor colour);

// Draws the plot of rec (positions in plot_data, |plot_hits| positions
// across the text) in rect. Nothing is drawn without positions, without
// hits or in an empty rectangle; no tick leaves the cell.
void DrawDispersionPlot(platform::TCanvas& canvas, const platform::TRect& rect, const TGridCellRec& rec,
                        const TPlotCellLooks& looks);

}  // namespace qm::views
