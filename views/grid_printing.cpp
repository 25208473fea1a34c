// Printing a grid's pages.
#include "views/grid_printing.h"

#include <algorithm>
#include <cmath>
#include <climits>

#include "platform/rt/globals.h"
#include "platform/rt/resources.h"
#include "platform/ui/print_dialog.h"
#include "views/dialog_questions.h"
#include "views/text_edits.h"

namespace qm::views {

namespace {

using platform::TCanvas;
using platform::TRect;

// Paints grid pages on a canvas and runs the print job around them. OfferToPrint lays out the
// pages, asks the dialog, lays them out again and hands the chosen range to PrintGridPages, which
// sets the grid's output mode and calls OutputAPage for each page. The painter reads that mode
// from the grid to pick its units and edges, so the mode must be set before a page is painted.
// Within a page, last_y carries the next free height from the header through the rows.
constexpr std::u16string_view kPageNumberTag = u"<page number>";
constexpr std::u16string_view kDateTag = u"<date>";
// Ten pages print without a question and eleven ask, but only when all pages were chosen; the same
// limit picks the dialog's title.
constexpr int32_t kMostPagesWithoutAsking = 10;
constexpr int32_t kPrintHelpContext = 1340;

int32_t PreviewPixels(const TQMPrinter_rec& rec, int32_t millimetres) {
  return static_cast<int32_t>(std::lround(millimetres * mm_to_inch * rec.PreviewPixelsPerInch()));
}

// The output mode for one job, put back to the screen however it ends.
class TOutputModeFor {
public:
  TOutputModeFor(TQMGvStringGrid& grid, TQMoutput mode) : fGrid(grid) { fGrid.SetOutputMode(mode); }
  // Runs on exceptions too. It sets Screen, not the mode found at the start, so these objects must
  // not be nested.
  ~TOutputModeFor() {
    fGrid.SetOutputMode(TQMoutput::Screen);
    fGrid.InvalidateGrid();
  }
  TOutputModeFor(const TOutputModeFor&) = delete;
  TOutputModeFor& operator=(const TOutputModeFor&) = delete;

private:
  TQMGvStringGrid& fGrid;
};

}  // namespace

TPageArea PageAreaOf(const TQMPrinter_rec& rec, TQMoutput mode) {
  if (mode == TQMoutput::Printer) {
    const TRect m = rec.PrinterMargins();
    return {m.Left, m.Top, m.Right, m.Bottom};
  }
  if (mode == TQMoutput::PrintPreview) {
    const TRect m = rec.PrintableRectMm();
    return {PreviewPixels(rec, m.Left), PreviewPixels(rec, m.Top), PreviewPixels(rec, m.Right),
            PreviewPixels(rec, m.Bottom)};
  }
  // On screen there is no page, so no edge ever stops a row.
  return {0, 0, INT32_MAX, INT32_MAX};
}

std::u16string FormattedWithDateStr(const std::u16string& text, platform::TDateTime date) {
  if (text.find(kDateTag) == std::u16string::npos) return text;
  const platform::TDateParts d = platform::DecodeDateTime(date);
  std::u16string result = text;
  // Pads month and day to two digits, so month 3 becomes "03".
  const auto two_digits = [](int32_t n) { return (n < 10 ? u"0" : u"") + platform::IntToDecStr(n); };
  ReplaceAll(result, kDateTag, platform::IntToDecStr(d.year) + u"-" + two_digits(d.month) + u"-" + two_digits(d.day));
  return result;
}

std::u16string ExpandPageNumber(const std::u16string& text, int32_t page, int32_t total, platform::TDateTime date) {
  std::u16string result = FormattedWithDateStr(text, date);
  // Page 3 of 12 gives "3 / 12"; with a page of 0 or less the tag stays in the text.
  if (page > 0) ReplaceAll(result, kPageNumberTag, platform::Format(u"%d / %d", {int64_t{page}, int64_t{total}}));
  return result;
}

bool TGridPagePainter::OutputAPage(TCanvas& canvas, int32_t number, bool PrintSelectionOnly) {
  if (fGrid.CurrentQMList == nullptr || number < 0 || number >= fLayout.print_total_pages) return false;
  const TQMoutput mode = fGrid.OutputMode();
  const TQMPrintChoice& choice = fLayout.print_choice;
  int32_t last_y = PageAreaOf(fRec, mode).top;
  // Taken before the header changes the font, because the data cells start from these settings.
  fPageSettings = CanvasSettingsOf(canvas);
  if (fRec.HeaderShown() && !fRec.HeaderText().empty())
    PrintHeaderOrFooter(canvas, fRec.HeaderText(), last_y, number + 1, true);
  // Shared by all rows of the page: PrintOneRow lowers it when a column does not fit, and the next
  // page starts again from the full choice.
  int32_t droite = choice.Selection.Right;
  const auto from = static_cast<std::size_t>(number);
  for (int32_t r = fLayout.page_starts_at_line[from]; r < fLayout.page_starts_at_line[from + 1]; ++r) {
    platform::MyYieldProcess();
    // A skipped row leaves last_y alone, so the printed rows close up without gaps.
    if (PrintSelectionOnly && (r < choice.Selection.Top || r > choice.Selection.Bottom)) continue;
    PrintOneRow(canvas, r, choice.Selection.Left, droite, last_y);
  }
  if (fRec.FooterShown() && !fRec.FooterText().empty())
    PrintHeaderOrFooter(canvas, fRec.FooterText(), last_y, number + 1, false);
  return true;
}

// Takes a column number, not its place on the grid; the width is looked up by place, hence the
// conversion. A column without a heading entry is not printed.
bool TGridPagePainter::ColumnPrinted(int32_t column) const {
  const auto& headings = fGrid.grid_headers;
  return column >= 0 && column < static_cast<int32_t>(headings.size()) &&
         headings[static_cast<std::size_t>(column)].visible && fGrid.ColWidths(fGrid.PositionOfColumn(column)) > 0;
}

void TGridPagePainter::PrintOneRow(TCanvas& canvas, int32_t ARow, int32_t gauche, int32_t& droite, int32_t& last_y) {
  const TQMoutput mode = fGrid.OutputMode();
  const bool printer = mode == TQMoutput::Printer;
  const TPageArea area = PageAreaOf(fRec, mode);
  const int32_t top = last_y;
  // Moved on before any cell is painted, so the next row starts below this one even when the loop
  // returns early.
  last_y += OutputRowHeight(fGrid, fRec, mode, ARow);
  const bool header_line = fGrid.GridRowToDataRow(ARow) < 0;
  int32_t x = area.left;
  for (int32_t c = 0; c <= droite && c < fGrid.ColCount(); ++c) {
    platform::MyYieldProcess();
    // Place 0 is kept beside any selection: with gauche 3 and droite 5 the places visited are 0,
    // 3, 4 and 5.
    if (c > 0 && c < gauche) c = gauche;
    const int32_t column = fGrid.ColumnAtPosition(c);
    if (!ColumnPrinted(column)) continue;
    int32_t width = fGrid.ColWidths(c) + fGrid.GridLineWidth;
    int32_t height = fGrid.RowHeights(ARow) + fGrid.GridLineWidth;
    if (printer) {
      width = ScaleToPrinter(fRec, width);
      height = ScaleToPrinter(fRec, height);
    }
    const TRect cell{x, top, x + width, top + height};
    // Touching the edge already counts as not fitting. With an edge at 800 and cells ending at
    // 300, 600 and 900, the third is left out and droite becomes 2. It is not set to 1, so that
    // later rows still reach that column and draw their own piece of the limit line.
    if (cell.Right >= area.right) {
      if (mode == TQMoutput::PrintPreview) {
        canvas.Brush.Color = kPreviewLimitColour;
        canvas.FillRect({area.right - 1, top, area.right, cell.Bottom});
      }
      droite = c;  // later rows of the page stop here too, each marked
      return;
    }
    ApplyCanvasSettings(canvas, CellCanvasSettings(fGrid, column, ARow, fPageSettings));
    fGrid.PaintCell(canvas, cell, column, ARow, false);
    // Heading rows and place 0 do not count as data; the preview shows its empty-page text when
    // nothing else was painted.
    if (!header_line && c > 0) fprint_preview_row_col_done = true;
    DrawGridLines(canvas, cell);
    x = cell.Right;
  }
}

// The lines lie inside the cell's right and bottom edges, in the width that GridLineWidth added.
// The vertical one starts a unit higher to join the row above.
void TGridPagePainter::DrawGridLines(TCanvas& canvas, const TRect& cell) {
  canvas.Brush.Color = fGrid.GridLineColor;
  if (fGrid.Options.Has(platform::TGridOption::goVertLine))
    canvas.FillRect({cell.Right - 1, cell.Top - 1, cell.Right, cell.Bottom});
  if (fGrid.Options.Has(platform::TGridOption::goHorzLine))
    canvas.FillRect({cell.Left, cell.Bottom - 1, cell.Right, cell.Bottom});
}

void TGridPagePainter::PrintHeaderOrFooter(TCanvas& canvas, const std::u16string& AString, int32_t& last_y,
                                           int32_t page_number, bool is_a_header) {
  const TPageArea area = PageAreaOf(fRec, fGrid.OutputMode());
  TCanvasSettings settings = is_a_header ? BoldCanvasSettings(fGrid) : FixedCanvasSettings(fGrid);
  if (is_a_header) settings.fontcolour = platform::clBlack;
  ApplyCanvasSettings(canvas, settings);
  // The text is drawn without a background; the brush must be solid again afterwards for the fills
  // of the cells and lines.
  canvas.Brush.Style = platform::TBrushStyle::bsClear;
  const std::u16string text = ExpandPageNumber(AString, page_number, fLayout.print_total_pages);
  const platform::TTextSize size = canvas.TextExtent(text);
  if (is_a_header)
    canvas.TextOut(area.left, last_y, text);
  else
    canvas.TextOut(area.right - size.cx, area.bottom - size.cy, text);
  canvas.Brush.Style = platform::TBrushStyle::bsSolid;
  // Leaves one blank text line between the header and the first row. The footer is placed from the
  // page's bottom edge and does not use last_y.
  last_y += 2 * size.cy;
}

void PrintGridPages(TQMGvStringGrid& grid, const TQMPrinter_rec& rec, const TQMPageLayout& layout,
                    platform::TPrinter& printer, bool selection_only) {
  const TQMPrintChoice& choice = layout.print_choice;
  TOutputModeFor printing(grid, TQMoutput::Printer);
  TGridPagePainter painter(grid, rec, layout);
  printer.BeginDoc();
  try {
    for (int32_t page = choice.desired_start_page; page <= choice.desired_end_page; ++page) {
      // Called only between pages: printing pages 2 to 4 calls it twice.
      if (page > choice.desired_start_page) printer.NewPage();
      painter.OutputAPage(printer.Canvas(), page, selection_only);
    }
    printer.EndDoc();
  } catch (...) {
    // Also reached when EndDoc throws; the mode is put back while the exception travels on.
    printer.Abort();
    throw;
  }
}

bool OfferToPrint(TQMGvStringGrid& grid, const TQMPrinter_rec& rec, platform::TPrinter& printer,
                  const TPrintDialog& dialog, const TConfirmManyPages& confirm) {
  printer.SetPage(rec.UnitsPerInch(), {0, 0, rec.PageRect(2), rec.PageRect(3)});
  // The pages are cut for the kept orientation, which the printer is to
  // take too, though it was chosen in an earlier run.
  platform::SetPrinterOrientation(rec.Landscape() ? platform::TPaperOrientation::Landscape
                                                  : platform::TPaperOrientation::Portrait);
  // This first layout only gives the dialog its page count and the current page, counted from 1.
  TQMPageLayout layout = ComputePageSizes(grid, rec);
  TPrintDialogRequest request;
  const int32_t pages = layout.print_total_pages;
  request.title = platform::FormatResource(
      pages <= kMostPagesWithoutAsking ? "_QMAllPagesEqualsNPagesToPrint" : "_QMBewareAllPagesEqualsNPagesToPrint",
      {int64_t{pages}});
  request.max_page = pages;
  request.from_page = request.to_page = layout.current_page + 1;
  if (!dialog(request, printer)) return false;

  // The dialog may have changed the printer: cut the pages for it.
  const bool selection_only = request.range == TPrintRange::Selection;
  const platform::TGridRect selection = grid.Selection();
  layout = selection_only ? ComputePageSizes(grid, rec, selection.Top, selection.Bottom) : ComputePageSizes(grid, rec);
  TQMPrintChoice& choice = layout.print_choice;
  // Replaces the columns copied from the grid's selection, which would otherwise narrow a print of
  // all pages.
  choice.Selection.Left = selection_only ? selection.Left : 0;
  choice.Selection.Right = selection_only ? selection.Right : grid.ColCount() - 1;
  switch (request.range) {
    case TPrintRange::AllPages:
    case TPrintRange::Selection:
      // A selection was laid out by itself, so all pages of this layout belong to it.
      choice.desired_start_page = 0;
      choice.desired_end_page = layout.print_total_pages - 1;
      if (request.range == TPrintRange::AllPages && layout.print_total_pages > kMostPagesWithoutAsking) {
        const std::u16string question =
            platform::FormatResource("_QMPrintNPages", {static_cast<double>(layout.print_total_pages)});
        if (!(confirm ? confirm(question) : AreYouSureYouWantTo(question, kPrintHelpContext))) return false;
      }
      break;
    case TPrintRange::PageNums:
      // Turns the dialog's pages, counted from 1, into indexes inside the layout. With five pages,
      // 4 to 9 becomes 3 to 4, and a reversed 4 to 2 prints just index 3. The layout has at least
      // one page, so the bounds hold.
      choice.desired_start_page = std::clamp(request.from_page - 1, 0, layout.print_total_pages - 1);
      choice.desired_end_page = std::clamp(request.to_page - 1, choice.desired_start_page, layout.print_total_pages - 1);
      break;
  }
  PrintGridPages(grid, rec, layout, printer, selection_only);
  return true;
}

}  // namespace qm::views
