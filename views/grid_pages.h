// Cutting a grid's rows into printed pages. Row heights are scaled from
// screen pixels to printer units and added up until a page's body height
// is full; each page keeps room for its header and footer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window/grid_types.h"
#include "views/list_grid.h"
#include "views/printer_rec.h"

namespace qm::views {

// What is to be printed: the pages holding the selection's first and last
// rows, the range of pages wanted, and the columns (and, for a selection,
// the rows) to print.
struct TQMPrintChoice {
  int32_t first_page = 0;
  int32_t last_page = 0;
  int32_t desired_start_page = 0;
  int32_t desired_end_page = 0;
  platform::TGridRect Selection;
};

struct TQMPageLayout {
  // The first grid row of each page, then one end marker (one past the
  // last row laid out).
  std::vector<int32_t> page_starts_at_line;
  int32_t print_total_pages = 0;
  int32_t current_page = 0;  // the page of the grid's current row
  TQMPrintChoice print_choice;
};

// round(pixels x the record's scale factor).
int32_t ScaleToPrinter(const TQMPrinter_rec& rec, int32_t pixels);
// A row's height with its grid line, in printer units when printing.
int32_t OutputRowHeight(const TQMGvStringGrid& grid, const TQMPrinter_rec& rec, TQMoutput mode, int32_t row);

// Lays out rows first_row..last_row (all rows when last_row < 0). A row
// that starts a new page counts on that page, so no page runs over.
TQMPageLayout ComputePageSizes(const TQMGvStringGrid& grid, const TQMPrinter_rec& rec, int32_t first_row = 0,
                               int32_t last_row = -1);

}  // namespace qm::views
