// The time-line plot of one grid cell: per period a labelled column with
// a bar for the words of the period, and two lines across the periods,
// one for words and one for hits, each scaled to the largest period.
#pragma once

#include <string>

#include "platform/ui/canvas.h"
#include "views/grid_cell_rec.h"
#include "views/plot_cell.h"

namespace qm::views {

inline constexpr platform::TColor kTimeLineSilver = 0xC0C0C0;
inline constexpr platform::TColor kTimeLineHitsLine = 0x008000;
inline constexpr platform::TColor kTimeLineHitsDot = 0x0000FF;

// The label of period u (1 for the first) of a time line: the date its
// period starts on, at the time line's basis.
std::u16string JulianDateStrFromTimelineData(const concordance::TTimeLineDataRec& data, int32_t u);

// Draws rec.timeline in rect. Nothing is drawn without periods, without
// hits or in an empty rectangle; nothing leaves the cell.
void DrawTimeLinePlot(platform::TCanvas& canvas, const platform::TRect& rect, const TGridCellRec& rec,
                      const TPlotCellLooks& looks);

}  // namespace qm::views
