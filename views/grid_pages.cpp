// Cutting a grid's rows into printed pages.
#include "views/grid_pages.h"

#include <algorithm>
#include <cmath>

#include "platform/rt/globals.h"

namespace qm::views {

// Turns row heights into page breaks, measured in printer units even for a preview.
// ComputePageSizes walks the rows once, takes each height from OutputRowHeight and records where a
// page begins. The painter and the print job read those starts, the page count and the print
// choice from the returned layout.
int32_t ScaleToPrinter(const TQMPrinter_rec& rec, int32_t pixels) {
  return static_cast<int32_t>(std::lround(pixels * static_cast<double>(rec.ScaleFactor())));
}

int32_t OutputRowHeight(const TQMGvStringGrid& grid, const TQMPrinter_rec& rec, TQMoutput mode, int32_t row) {
  const int32_t height = grid.RowHeights(row) + grid.GridLineWidth;
  return mode == TQMoutput::Printer ? ScaleToPrinter(rec, height) : height;
}

TQMPageLayout ComputePageSizes(const TQMGvStringGrid& grid, const TQMPrinter_rec& rec, int32_t first_row,
                               int32_t last_row) {
  TQMPageLayout layout;
  TQMPrintChoice& choice = layout.print_choice;
  choice.Selection = grid.Selection();
  if (last_row < 0 || last_row >= grid.RowCount()) last_row = grid.RowCount() - 1;
  first_row = std::max(0, first_row);

  const int32_t h0 = grid.RowHeights(0) + grid.GridLineWidth;
  // Each page begins with this room already used: two heights of row 0 for a header, one for a
  // footer.
  const int32_t reserve = (rec.FooterShown() ? ScaleToPrinter(rec, h0) : 0) +
                          (rec.HeaderShown() ? ScaleToPrinter(rec, 2 * h0) : 0);
  int32_t running = 0;
  const auto start_page_at = [&](int32_t row) {
    layout.page_starts_at_line.push_back(row);
    ++layout.print_total_pages;
    running = reserve;
  };
  start_page_at(first_row);
  for (int32_t r = first_row; r <= last_row; ++r) {
    platform::MyYieldProcess();
    const int32_t height = OutputRowHeight(grid, rec, TQMoutput::Printer, r);
    running += height;
    // With a body of 1000, a reserve of 90 and rows of 300, three rows reach 990 and the fourth
    // opens a page at 390. A row too tall for a page stays where it starts, since breaking there
    // again would leave an empty page.
    if (running > rec.BodyHeight() && r > layout.page_starts_at_line.back()) {
      start_page_at(r);
      running += height;
    }
    const int32_t page = layout.print_total_pages - 1;
    if (r == choice.Selection.Top) choice.first_page = page;
    if (r == grid.Row()) layout.current_page = page;
    if (r == choice.Selection.Bottom) choice.last_page = page;
  }
  // The marker closes the last page: seven rows at three a page give 0, 3, 6, 7.
  layout.page_starts_at_line.push_back(last_row + 1);
  layout.current_page = std::clamp(layout.current_page, 0, std::max(0, layout.print_total_pages - 1));
  choice.desired_start_page = layout.current_page;
  choice.desired_end_page = layout.current_page;
  return layout;
}

}  // namespace qm::views
