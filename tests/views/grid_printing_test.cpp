// Printing a grid: rows cut into pages (with room for the header and
// footer), page numbers in headers and footers, a whole print job to PDF
// counted with pdfinfo, a selection that runs over several pages printed
// whole, and preview pages painted to pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "fake_list.h"
#include "tests/views/pdf_pages.h"
#include "platform/ui/image.h"
#include "tests/platform/ui/ui_test_files.h"
#include "views/grid_print_preview.h"
#include "views/grid_printing.h"

namespace qm::views {
namespace {

using testing::PdfPages;
using testing::TFakeList;

// Fixture with a grid of 200 list entries, the default printer settings and a printer that writes
// grid.pdf into a scratch folder. The tests lay the pages out with ComputePageSizes and compare
// that layout with what OfferToPrint or TPreviewHandler then does with the same grid and settings.
class GridPrintingTest : public ::testing::Test {
protected:
  GridPrintingTest() {
    // The two letters keep the words distinct (entry 27 is "wordbb"), which works up to 26 * 26
    // entries. The frequencies fall from 1000 to 801.
    for (int i = 0; i < kEntries; ++i) list.AddEntry(u"word" + std::u16string(1, char16_t(u'a' + i % 26)) +
                                                          std::u16string(1, char16_t(u'a' + i / 26)), 1000 - i);
    grid.SetBounds(0, 0, 500, 300);
    grid.MatchGridToListType(platform::list_type::NoList, 11, &list);
    rec = DefaultPrinterRec();
    printer.SetFileName(folder.File("grid.pdf"));
  }

  // Rows of data that a page holds (the first page holds the heading row
  // too).
  int32_t RowsPerPage(const TQMPageLayout& layout) const {
    // Measured on the second page, so the layout needs at least three start lines. With exactly
    // three, the second page is also the last, and the result is only the rows left over for it.
    return layout.page_starts_at_line[2] - layout.page_starts_at_line[1];
  }

  static constexpr int kEntries = 200;
  // The grid keeps working on this list after it is bound, so the list is declared first and is
  // destroyed after the grid.
  TFakeList list;
  TQMGvStringGrid grid;
  TQMPrinter_rec rec;
  platform::testing::TScratchFolder folder;
  platform::TPrinter printer;
};

TEST_F(GridPrintingTest, PagesHoldAsManyRowsAsTheBodyHeightAllowsLessTheHeaderAndFooter) {
  const int32_t row = OutputRowHeight(grid, rec, TQMoutput::Printer, 1);
  rec.SetHeaderShown(false);
  rec.SetFooterShown(false);
  const TQMPageLayout bare = ComputePageSizes(grid, rec);
  EXPECT_EQ(RowsPerPage(bare), rec.BodyHeight() / row);
  // The start lines end with one extra entry, the row after the last page. That is why the page
  // count is one less than the size of the vector.
  EXPECT_EQ(bare.page_starts_at_line.back(), grid.RowCount());
  EXPECT_LE(RowsPerPage(bare) - 1, bare.page_starts_at_line[1]);
  EXPECT_EQ(bare.print_total_pages, static_cast<int32_t>(bare.page_starts_at_line.size()) - 1);
  // Checks only the full pages after the first: the first also holds the heading row and the last
  // may be short. With five start lines, p takes the values 2 and 3.
  for (std::size_t p = 2; p + 1 < bare.page_starts_at_line.size(); ++p)
    EXPECT_EQ(bare.page_starts_at_line[p] - bare.page_starts_at_line[p - 1], RowsPerPage(bare)) << p;

  rec.SetHeaderShown(true);
  rec.SetFooterShown(true);
  const TQMPageLayout framed = ComputePageSizes(grid, rec);
  // Header and footer together cost three heading rows with their grid lines, in printer units.
  // The division then drops a partly fitting row: a body of 1000 less 90, with rows of 40, gives
  // 22 rows.
  const int32_t reserve = 3 * ScaleToPrinter(rec, grid.RowHeights(0) + grid.GridLineWidth);
  EXPECT_EQ(RowsPerPage(framed), (rec.BodyHeight() - reserve) / row);
  EXPECT_GT(framed.print_total_pages, bare.print_total_pages);
}

TEST_F(GridPrintingTest, ThePageOfTheCurrentRowIsTheOneOffered) {
  const TQMPageLayout first = ComputePageSizes(grid, rec);
  // The layout follows the focused row, so the same grid and settings now give the last page. Both
  // page fields count from 0, unlike the page numbers in the print dialog, which start at 1.
  grid.FocusCell(1, grid.RowCount() - 1, false);
  const TQMPageLayout last = ComputePageSizes(grid, rec);
  EXPECT_EQ(first.current_page, 0);
  EXPECT_EQ(last.current_page, last.print_total_pages - 1);
  EXPECT_EQ(last.print_choice.desired_start_page, last.current_page);
}

TEST(ExpandPageNumberTest, FillsThePageNumberAndTheDate) {
  platform::TDateTime date = 0;
  ASSERT_TRUE(platform::TryEncodeDateTime({.year = 2026, .month = 3, .day = 7}, date));
  struct Case {
    std::u16string text;
    int32_t page;
    std::u16string expanded;
  };
  // Each case is expanded with a total of 12 pages. Page 0 stands for no page number, and its tag
  // stays in the text as it was.
  const Case cases[] = {
      {u"Page <page number>", 3, u"Page 3 / 12"},
      {u"<page number>", 0, u"<page number>"},
      {u"Printed <date>, <page number>", 12, u"Printed 2026-03-07, 12 / 12"},
      {u"no tags", 1, u"no tags"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandPageNumber(c.text, c.page, 12, date), c.expanded);
}

TEST_F(GridPrintingTest, AllPagesPrintToOnePdfWithAPageEach) {
  const TQMPageLayout layout = ComputePageSizes(grid, rec);
  ASSERT_GT(layout.print_total_pages, 2);
  TPrintRange range = TPrintRange::AllPages;
  int confirmations = 0;
  // The first callback plays the print dialog and the second the question asked before a long job.
  // The second counts its calls and agrees each time, so the count shows whether the question came
  // up.
  const bool printed = OfferToPrint(
      grid, rec, printer,
      [&](TPrintDialogRequest& request, platform::TPrinter&) {
        EXPECT_EQ(request.max_page, layout.print_total_pages);
        EXPECT_EQ(request.from_page, 1);
        request.range = range;
        return true;
      },
      [&](const std::u16string&) { return ++confirmations > 0; });
  ASSERT_TRUE(printed);
  EXPECT_EQ(PdfPages(printer.FileName()), layout.print_total_pages);
  // The question belongs to jobs of more than ten pages; exactly ten print without it.
  EXPECT_EQ(confirmations, layout.print_total_pages > 10 ? 1 : 0);
  EXPECT_EQ(grid.OutputMode(), TQMoutput::Screen);
}

TEST_F(GridPrintingTest, ManyPagesAreConfirmedFirstAndARefusalPrintsNothing) {
  struct Case {
    int entries;
    bool asked;
  };
  rec.SetHeaderShown(false);
  rec.SetFooterShown(false);
  // The entries add up over the cases: the first keeps the fixture's 200, the second brings the
  // list to 1000.
  for (const Case c : {Case{0, false}, Case{kEntries * 4, true}}) {
    for (int i = 0; i < c.entries; ++i) list.AddEntry(u"extra" + std::u16string(1, char16_t(0x4E00 + i)), 1);
    // Bound again so that the grid's rows take in the entries just added.
    grid.MatchGridToListType(platform::list_type::NoList, 11, &list);
    const int32_t pages = ComputePageSizes(grid, rec).print_total_pages;
    // Guards the cases themselves: if row heights or margins change, the lists may no longer fall
    // on either side of ten pages.
    ASSERT_EQ(pages > 10, c.asked) << pages;
    bool asked = false;
    const bool printed = OfferToPrint(
        grid, rec, printer,
        [](TPrintDialogRequest& request, platform::TPrinter&) {
          request.range = TPrintRange::AllPages;
          return true;
        },
        [&asked](const std::u16string&) {
          asked = true;
          return false;
        });
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(printed, !c.asked);
  }
}

TEST_F(GridPrintingTest, ASelectionOverSeveralPagesIsPrintedWhole) {
  const TQMPageLayout layout = ComputePageSizes(grid, rec);
  const int32_t per_page = RowsPerPage(layout);
  // From the middle of the first page to the middle of the third.
  grid.FocusCell(1, per_page / 2, false);
  // The two focused cells are the ends of the selection, and both rows count. With 40 rows a page
  // it runs from row 20 to row 100, which is 81 rows.
  grid.FocusCell(2, per_page * 2 + per_page / 2, true);
  const bool printed = OfferToPrint(
      grid, rec, printer,
      [](TPrintDialogRequest& request, platform::TPrinter&) {
        request.range = TPrintRange::Selection;
        return true;
      },
      {});
  ASSERT_TRUE(printed);
  const int32_t rows = per_page * 2 + 1;
  // Division rounded up: 81 rows at 40 a page give (81 + 39) / 40 = 3 pages.
  EXPECT_EQ(PdfPages(printer.FileName()), (rows + per_page - 1) / per_page);
}

TEST_F(GridPrintingTest, ChosenPagesArePrintedAndAFailedJobLeavesNoFile) {
  ASSERT_TRUE(OfferToPrint(
      grid, rec, printer,
      [](TPrintDialogRequest& request, platform::TPrinter&) {
        request.range = TPrintRange::PageNums;
        // Dialog pages count from 1 and both ends are included, so 2 to 3 makes two pages.
        request.from_page = 2;
        request.to_page = 3;
        return true;
      },
      {}));
  EXPECT_EQ(PdfPages(printer.FileName()), 2);

  // The folder does not exist, so the job cannot write its file. The exception must still leave
  // the printer idle and the grid back in screen mode.
  printer.SetFileName(folder.File("missing/folder/grid.pdf"));
  EXPECT_ANY_THROW(OfferToPrint(
      grid, rec, printer,
      [](TPrintDialogRequest&, platform::TPrinter&) { return true; }, {}));
  EXPECT_FALSE(printer.Printing());
  EXPECT_EQ(grid.OutputMode(), TQMoutput::Screen);
}

TEST_F(GridPrintingTest, APreviewPageShowsPaperRowsAndAPurpleEdgeWhereColumnsStop) {
  for (int32_t c = 1; c < grid.ColCount(); ++c) grid.SetColWidths(c, 250);  // too wide for one page
  TPreviewHandler preview(grid, rec, {});
  preview.PrintPreview();
  ASSERT_NE(preview.Page(), nullptr);
  EXPECT_EQ(preview.EmptyCaption(), u"");
  const platform::TMetafile& page = *preview.Page();
  // A4 width at 96 dots an inch, about 794 pixels.
  EXPECT_EQ(page.Width(), std::lround(210 * mm_to_inch * 96));

  // The page is painted at its own size, so the coordinates below are those of the preview page.
  platform::TImage image(page.Width(), page.Height());
  image.Canvas().PlayMetafile(page, {0, 0, page.Width(), page.Height()});
  const std::string png = folder.File("preview.png");
  ASSERT_TRUE(image.SaveToPng(png));
  const platform::TBitmap pixels = platform::testing::ReadPng(png);
  // The 15 mm margins are about 57 pixels wide here, so the three hatch pixels below lie well
  // outside this area.
  const TPageArea area = PageAreaOf(rec, TQMoutput::PrintPreview);
  // Paper outside the printable area: cross-hatched silver on white.
  EXPECT_EQ(pixels.Pixel(8, 2), 0xC0C0C0u);
  EXPECT_EQ(pixels.Pixel(2, 16), 0xC0C0C0u);
  EXPECT_EQ(pixels.Pixel(2, 2), 0xFFFFFFu);
  EXPECT_EQ(pixels.Pixel(area.right - 1, area.top + 5), kPreviewLimitColour);
  EXPECT_EQ(pixels.Pixel(area.right - 1, area.top + 400), kPreviewLimitColour);  // every row stops there
  EXPECT_EQ(pixels.Pixel(area.right - 5, area.bottom - 60), 0xFFFFFFu);
}

TEST_F(GridPrintingTest, PagingThePreviewStaysInsideThePages) {
  TPreviewHandler preview(grid, rec, {});
  preview.PrintPreview();
  const int32_t pages = preview.TotalPages();
  preview.HandleCommand(kPreviewPreviousPage);
  EXPECT_EQ(preview.CurrentPage(), 0);
  // Two steps more than there are pages, to show that paging stops at the last one.
  for (int32_t i = 0; i < pages + 2; ++i) preview.HandleCommand(kPreviewNextPage);
  EXPECT_EQ(preview.CurrentPage(), pages - 1);
  // Paging also moves the grid's current row. The last page holds at most a full page of rows, so
  // its first row cannot lie further up than this.
  EXPECT_GE(grid.Row(), grid.RowCount() - RowsPerPage(ComputePageSizes(grid, rec)));
  EXPECT_EQ(grid.OutputMode(), TQMoutput::Screen);
}

TEST(PrinterRecTest, MarginsGivePrintableAreaAndPrinterMeasures) {
  TQMPrinter_rec rec = DefaultPrinterRec();
  EXPECT_EQ(rec.PrintableRectMm(), (platform::TRect{15, 15, 195, 282}));
  // 15 mm at 600 dots an inch is 354 after rounding. These values are edges, not widths, which is
  // why the body height is bottom less top.
  EXPECT_EQ(rec.PrinterMargins().Left, std::lround(15 * mm_to_inch * 600));
  EXPECT_EQ(rec.BodyHeight(), rec.PrinterMargins().Bottom - rec.PrinterMargins().Top);
  rec.SetLandscape(true);
  // Landscape is set first because the margins are taken off the turned page: 297 - 20 = 277 on
  // the right and 210 - 20 = 190 at the bottom.
  SetPrinterSizesToMargins(1, 2, 1, 2, TPrint_measurement_units::centimetres, rec);
  EXPECT_EQ(rec.PageWidthMm(), 297);
  EXPECT_EQ(rec.PrintableRectMm(), (platform::TRect{10, 10, 277, 190}));
  // A longer header is cut to one character less than the constant.
  SetHeader(std::u16string(100, u'h'), rec);
  EXPECT_EQ(rec.HeaderText().size(), kHeaderFooterChars - 1);
}

}  // namespace
}  // namespace qm::views
