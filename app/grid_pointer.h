// What the pointer over a list grid shows: the grid's own hint for the
// cell under it (a column's meaning over its heading), and, over the plot
// column of the plot grid, the hit of the key word nearest the pointer
// with its word number and context, on the main window's status bar. The
// status bar's "<" and ">" step from hit to hit of the plot the same way.
#pragma once

#include <cstdint>
#include <string>

#include "keywords/kw_plot_list.h"
#include "views/list_grid.h"

namespace qm::app {

class REzuzOdeZadaz;

// The plot list's column that draws the hits.
inline constexpr int32_t kPlotColumn = 6;

// The text of the hit nearest the word under the pointer at (x, y) of the
// plot grid, when the pointer is over the plot of a data row and a hit is
// near; empty otherwise.
std::u16string PlotPointerText(views::TQMGvStringGrid& grid, keywords::TKWPlotList& plots, int32_t x, int32_t y);

// The grid's hint becomes what it says for the cell at (x, y); shown only
// when there is one.
void ShowGridHint(views::TQMGvStringGrid& grid, int32_t x, int32_t y);

// The status bar's "<" (step -1) or ">" (step +1) on the plot page: the
// previous or next hit across the plot's rows; its row is selected and the
// hit shown on the status bar. False when there is none that way, or the
// plot page is not shown.
bool StepToPlotHit(REzuzOdeZadaz& window, int32_t step);

// Installs both on the grid's pointer moves; the window outlives the grid.
void SetGridPointerEvents(REzuzOdeZadaz& window, views::TQMGvStringGrid& grid);

}  // namespace qm::app
