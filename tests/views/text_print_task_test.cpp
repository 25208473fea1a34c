// A text laid out on pages and previewed: lines broken at spaces within
// the width, pages cut at the height, each run in its looks; paging the
// preview stays within the pages, and printing writes every page.
#include "views/text_print_task.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/image.h"
#include "tests/test_temp_folder.h"
#include "tests/views/pdf_pages.h"

namespace qm::views {
namespace {

using platform::TRichParagraph;
using platform::TTextAttributes;

// Ten points is above the eight to which small type is raised, so widths measured at this size
// match the layout.
const TTextAttributes kPlain{.Name = u"DejaVu Sans", .Size = 10};

TEST(TextPrintTask, LinesBreakAtSpacesWithinTheWidthAndPagesAtTheHeight) {
  platform::TImage image(10, 10);
  platform::TCanvas& canvas = image.Canvas();
  canvas.Font.Name = kPlain.Name;
  canvas.Font.Size = kPlain.Size;
  const int32_t width = canvas.TextExtent(u"gamma delta ").cx + 2;  // wider than "alpha beta "
  const std::vector<TRichParagraph> text = PlainParagraphs(u"alpha beta gamma delta\nepsilon\n", kPlain);
  // The line break at the end of the text opens no third paragraph.
  ASSERT_EQ(text.size(), 2u);

  // A height of 1000 keeps the lines on one page, so this call shows the line breaks alone.
  const std::vector<TTextPrintPage> one_page = LaidOutPages(canvas, text, width, 1000);
  ASSERT_EQ(one_page.size(), 1u);
  ASSERT_EQ(one_page[0].size(), 3u) << "alpha beta / gamma delta / epsilon";
  EXPECT_EQ(one_page[0][0].pieces.size(), 2u);
  // A piece keeps the space after its word, so the second piece starts at the width of "alpha "
  // with the space.
  EXPECT_EQ(one_page[0][0].pieces[1].x, canvas.TextExtent(u"alpha ").cx);
  EXPECT_EQ(one_page[0][1].pieces[0].text, u"gamma ");

  // Room for two lines a page.
  const int32_t line = one_page[0][0].height;
  // Three lines at two a page leave one for the second page.
  const std::vector<TTextPrintPage> pages = LaidOutPages(canvas, text, width, 2 * line);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1].size(), 1u);
  // A word wider than the page stands on a line of its own.
  EXPECT_EQ(LaidOutPages(canvas, PlainParagraphs(u"extraordinarily", kPlain), 5, 1000)[0].size(), 1u);
}

TEST(TextPrintTask, TheRunsKeepTheirLooksAndSmallTypeIsRaisedToEightPoints) {
  platform::TImage image(10, 10);
  TTextAttributes bold = kPlain;
  bold.Style = platform::fsBold;
  TTextAttributes tiny = kPlain;
  tiny.Size = 4;
  const std::vector<TRichParagraph> text = {{{{u"plain ", kPlain}, {u"bold", bold}}}, {{{u"tiny", tiny}}}};
  const std::vector<TTextPrintPage> pages = LaidOutPages(image.Canvas(), text, 1000, 1000);
  ASSERT_EQ(pages[0].size(), 2u);
  EXPECT_EQ(pages[0][0].pieces[1].looks.Style, platform::fsBold);
  TTextAttributes eight = kPlain;
  eight.Size = 8;
  // The same word laid out at a true eight points gives the height to compare with, so no pixel
  // number is fixed here.
  const std::vector<TTextPrintPage> at_eight = LaidOutPages(image.Canvas(), {{{{u"tiny", eight}}}}, 1000, 1000);
  EXPECT_EQ(pages[0][1].height, at_eight[0][0].height);
}

TEST(TextPrintTask, ThePreviewPagesWithinTheTextAndPrintingWritesEveryPage) {
  std::u16string long_text;
  // 300 short paragraphs are enough for more than two pages, which the paging below needs.
  for (int i = 0; i < 300; ++i) long_text += u"line " + std::u16string(1, char16_t(u'a' + i % 26)) + u"\n";
  int printed = 0;
  // The callback stands in for the printing and only counts how often it is asked for.
  TTextPrintTask task(DefaultPrinterRec(), PlainParagraphs(long_text, kPlain), [&] { ++printed; });
  int painted = 0;
  task.OnPagePainted = [&] { ++painted; };
  task.PrintPreview();
  ASSERT_GT(task.PageCount(), 2);
  ASSERT_NE(task.Page(), nullptr);
  // Going back from the first page stays there but still paints.
  task.HandleCommand(kPreviewPreviousPage);
  EXPECT_EQ(task.CurrentPage(), 0);
  // Three steps more than there are pages, to run against the end.
  for (int i = 0; i < task.PageCount() + 3; ++i) task.HandleCommand(kPreviewNextPage);
  EXPECT_EQ(task.CurrentPage(), task.PageCount() - 1);
  // One painting for opening the preview, one for the step back and PageCount() + 3 for the steps
  // forward, including those that could not move.
  EXPECT_EQ(painted, task.PageCount() + 5);
  // The command calls the callback once; the pages themselves are written by PrintAll below.
  task.HandleCommand(kPreviewPrint);
  EXPECT_EQ(printed, 1);

  const std::filesystem::path folder = test_support::TestTempFolder("qm_text_print_");
  std::filesystem::create_directories(folder);
  platform::TPrinter printer;
  printer.SetFileName((folder / "text.pdf").string());
  ASSERT_TRUE(task.PrintAll(printer));
  EXPECT_GE(testing::PdfPages(printer.FileName()), 2);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qm::views
