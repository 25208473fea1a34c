// The print preview of a grid.
#include "views/grid_print_preview.h"

#include <algorithm>
#include <cmath>

#include "platform/rt/resources.h"

namespace qm::views {

namespace {

// Paints one page of a grid at a time into a fresh recording and reacts to the preview window's
// commands. PrintPreview cuts the pages and must come before any paging, which reads the page
// starts it fills in. Paging only moves current_page within that layout, while a redraw cuts the
// pages again and so picks up changed print settings. Both end in PaintCurrentPage, which replaces
// the kept page and then calls OnPagePainted.
constexpr platform::TColor kPaperColour = 0xC0C0C0;
// The paper outside the printable area is cross-hatched: one silver line
// across and one down every kHatchStep pixels, on white.
constexpr int32_t kHatchStep = 8;

int32_t Pixels(const TQMPrinter_rec& rec, int32_t millimetres) {
  return static_cast<int32_t>(std::lround(millimetres * mm_to_inch * rec.PreviewPixelsPerInch()));
}

}  // namespace

std::unique_ptr<platform::TMetafile> BlankPreviewPage(const TQMPrinter_rec& rec) {
  const platform::TRect paper = rec.PaperRectMm();
  const platform::TRect printable = rec.PrintableRectMm();
  auto page = std::make_unique<platform::TMetafile>(Pixels(rec, paper.Width()), Pixels(rec, paper.Height()));
  platform::TCanvas& canvas = page->Canvas();
  canvas.Brush.Color = platform::clWhite;
  canvas.FillRect({0, 0, page->Width(), page->Height()});
  canvas.Brush.Color = kPaperColour;
  for (int32_t x = 0; x < page->Width(); x += kHatchStep) canvas.FillRect({x, 0, x + 1, page->Height()});
  for (int32_t y = 0; y < page->Height(); y += kHatchStep) canvas.FillRect({0, y, page->Width(), y + 1});
  canvas.Brush.Color = platform::clWhite;
  // Painted last so that it covers the hatching, with one extra pixel on each side.
  canvas.FillRect({Pixels(rec, printable.Left) - 1, Pixels(rec, printable.Top) - 1, Pixels(rec, printable.Right) + 1,
                   Pixels(rec, printable.Bottom) + 1});
  return page;
}

void TPreviewHandler::PrintPreview() {
  fLayout = ComputePageSizes(patrao, fRec);
  PaintCurrentPage();
}

void TPreviewHandler::PaintCurrentPage() {
  // The layout copied the grid's own selection; a preview shows all columns instead.
  fLayout.print_choice.Selection.Left = 0;
  fLayout.print_choice.Selection.Right = patrao.ColCount() - 1;
  fLayout.print_choice.desired_start_page = fLayout.current_page;
  fLayout.print_choice.desired_end_page = fLayout.current_page;
  fPage = BlankPreviewPage(fRec);
  // The painter takes its units and page edges from the grid's output mode, so the mode is set
  // before painting and put back to Screen even when painting throws.
  patrao.SetOutputMode(TQMoutput::PrintPreview);
  TGridPagePainter painter(patrao, fRec, fLayout);
  try {
    painter.OutputAPage(fPage->Canvas(), fLayout.current_page, false);
  } catch (...) {
    patrao.SetOutputMode(TQMoutput::Screen);
    throw;
  }
  patrao.SetOutputMode(TQMoutput::Screen);
  patrao.InvalidateGrid();
  // Set before the callback, which may read the caption along with the page.
  fEmptyCaption = painter.AnyDataCellPrinted() ? u"" : platform::ResourceText("_QMEmptyPrintPreview");
  if (OnPagePainted) OnPagePainted();
}

void TPreviewHandler::HandleCommand(int32_t number) {
  switch (number) {
    case kPreviewRedraw:
      PrintPreview();
      return;
    case kPreviewPrint:
      if (fPrint) fPrint();
      return;
    case kPreviewNextPage:
    case kPreviewPreviousPage: {
      const int32_t step = number == kPreviewNextPage ? 1 : -1;
      fLayout.current_page = std::clamp(fLayout.current_page + step, 0, std::max(0, fLayout.print_total_pages - 1));
      // Page 0 starts at row 0, but the current row is never set above row 1. Moving the current
      // row also makes a later redraw open on this page.
      const int32_t first_row =
          std::max(1, fLayout.page_starts_at_line[static_cast<std::size_t>(fLayout.current_page)]);
      patrao.SetTopRow(first_row);
      patrao.SetRow(first_row);
      PaintCurrentPage();
      return;
    }
    default:
      return;  // help and anything else: nothing to do here
  }
}

}  // namespace qm::views
