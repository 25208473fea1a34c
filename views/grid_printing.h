// Printing a grid: each page's rows painted by the grid's own cell painter
// on a printer page or a preview page, with the header above and the
// footer below, and the print job that runs the pages wanted.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/rt/datetime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/print_dialog.h"
#include "platform/ui/printer.h"
#include "views/canvas_settings.h"
#include "views/grid_pages.h"

namespace qm::views {

// Where a page's rows may go, in the units of the output: printer units
// when printing, preview pixels in a preview.
struct TPageArea {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};
TPageArea PageAreaOf(const TQMPrinter_rec& rec, TQMoutput mode);

// Fills "<date>" with the date (year-month-day).
std::u16string FormattedWithDateStr(const std::u16string& text, platform::TDateTime date);
// The date filled in and, when page > 0, "<page number>" replaced by
// "page / total".
std::u16string ExpandPageNumber(const std::u16string& text, int32_t page, int32_t total,
                                platform::TDateTime date = platform::Now());

// Colour of the line that marks a preview page's right edge where a column
// no longer fits.
inline constexpr platform::TColor kPreviewLimitColour = 0x800080;

// Paints one page on the canvas in the grid's output mode (Printer or
// PrintPreview). Rows come from the layout's page; columns are 0 and then
// the print choice's columns, those whose heading is hidden left out; a
// column that would cross the right edge stops every row of the page
// there. Printing only the selection leaves rows outside it out. False
// when the page does not exist or no list is bound.
class TGridPagePainter {
public:
  TGridPagePainter(TQMGvStringGrid& grid, const TQMPrinter_rec& rec, const TQMPageLayout& layout)
      : fGrid(grid), fRec(rec), fLayout(layout) {}

  bool OutputAPage(platform::TCanvas& canvas, int32_t number, bool PrintSelectionOnly);
  // Whether a data cell was put on a page since the painter was made.
  bool AnyDataCellPrinted() const { return fprint_preview_row_col_done; }

  void PrintOneRow(platform::TCanvas& canvas, int32_t ARow, int32_t gauche, int32_t& droite, int32_t& last_y);
  void PrintHeaderOrFooter(platform::TCanvas& canvas, const std::u16string& AString, int32_t& last_y,
                           int32_t page_number, bool is_a_header);

private:
  bool ColumnPrinted(int32_t column) const;
  void DrawGridLines(platform::TCanvas& canvas, const platform::TRect& cell);

  TQMGvStringGrid& fGrid;
  const TQMPrinter_rec& fRec;
  const TQMPageLayout& fLayout;
  bool fprint_preview_row_col_done = false;
  // What the canvas had when the page began: the data cells' settings.
  TCanvasSettings fPageSettings;
};

// Prints the layout's pages desired_start_page..desired_end_page on the
// printer in one job (selection rows only when asked). The job is aborted
// when anything fails, and the grid's output mode is back to the screen
// however it ends.
void PrintGridPages(TQMGvStringGrid& grid, const TQMPrinter_rec& rec, const TQMPageLayout& layout,
                    platform::TPrinter& printer, bool selection_only);

// What the print dialog is asked and answers.
using TPrintRange = platform::TPrintRange;
using TPrintDialogRequest = platform::TPrintDialogRequest;
// Shows the dialog: false when cancelled. It may change the printer (the
// file, the page), and the pages are then cut again for it.
using TPrintDialog = std::function<bool(TPrintDialogRequest& request, platform::TPrinter& printer)>;
// Asked before more than ten pages are printed; true to go on.
using TConfirmManyPages = std::function<bool(const std::u16string& question)>;

// Asks for the pages and prints them: a selection is laid out on pages of
// its own and printed whole. True when something was printed.
bool OfferToPrint(TQMGvStringGrid& grid, const TQMPrinter_rec& rec, platform::TPrinter& printer,
                  const TPrintDialog& dialog, const TConfirmManyPages& confirm);

}  // namespace qm::views
