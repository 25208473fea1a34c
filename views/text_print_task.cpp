// Laying a text out on pages, previewing them one at a time and printing
// them all.
#include "views/text_print_task.h"

#include <algorithm>
#include <cmath>

#include "platform/window/system_colours.h"

namespace qm::views {

namespace {

// Runs set in a smaller size are laid out and painted at 8 points.
constexpr int32_t kLeastPointSize = 8;
// Added to the measured height of the font, in the canvas's units.
constexpr int32_t kLineSpacing = 2;

// Layout and painting both set the font here, so a word is painted in the font it was measured in.
// If they differed, the stored x positions would no longer fit the words.
void UseLooks(platform::TCanvas& canvas, const platform::TTextAttributes& looks) {
  canvas.Font.Name = looks.Name;
  canvas.Font.Size = std::max(kLeastPointSize, looks.Size);
  platform::TFontStyle style = platform::TFontStyle::None;
  if (looks.Style & platform::fsBold) style = style | platform::TFontStyle::fsBold;
  if (looks.Style & platform::fsItalic) style = style | platform::TFontStyle::fsItalic;
  if (looks.Style & platform::fsUnderline) style = style | platform::TFontStyle::fsUnderline;
  if (looks.Style & platform::fsStrikeOut) style = style | platform::TFontStyle::fsStrikeOut;
  canvas.Font.Style = style;
  canvas.Font.Color = platform::ColorToRGB(looks.Color);
}

// The words of a run with the spaces after them, so that a line may break
// after any of them.
std::vector<std::u16string> WordsOf(const std::u16string& text) {
  std::vector<std::u16string> words;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u' ', start);
    // Keeps the space with the word before it. Two spaces in a row make a word of a single space:
    // "a", two spaces and "b" give "a ", " " and "b".
    end = end == std::u16string::npos ? text.size() : end + 1;
    words.push_back(text.substr(start, end - start));
    start = end;
  }
  return words;
}

// Rounded to the nearest pixel: 210 mm at 96 pixels per inch give 794.
int32_t Pixels(const TQMPrinter_rec& rec, int32_t millimetres) {
  return static_cast<int32_t>(std::lround(millimetres * mm_to_inch * rec.PreviewPixelsPerInch()));
}

void PaintPage(platform::TCanvas& canvas, const TTextPrintPage& page, int32_t left, int32_t top) {
  // Clear, so that text is drawn without a filled background behind it; set back to solid at the
  // end.
  canvas.Brush.Style = platform::TBrushStyle::bsClear;
  int32_t y = top;
  for (const TTextPrintLine& line : page) {
    for (const TTextPrintPiece& piece : line.pieces) {
      UseLooks(canvas, piece.looks);
      canvas.TextOut(left + piece.x, y, piece.text);
    }
    y += line.height;
  }
  canvas.Brush.Style = platform::TBrushStyle::bsSolid;
}

}  // namespace

std::vector<platform::TRichParagraph> PlainParagraphs(const std::u16string& text,
                                                      const platform::TTextAttributes& looks) {
  std::vector<platform::TRichParagraph> paragraphs;
  size_t start = 0;
  // The test includes the end of the text, so "a" with a line feed first gives "a" and an empty
  // paragraph. The step after the loop drops that last one, and an empty text ends with no
  // paragraphs.
  while (start <= text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string line = text.substr(start, end - start);
    // Lets lines that end in a carriage return and a line feed come out like those with a line
    // feed alone.
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    paragraphs.push_back({{{line, looks}}});
    start = end + 1;
  }
  if (!paragraphs.empty() && paragraphs.back().Text().empty()) paragraphs.pop_back();
  return paragraphs;
}

std::vector<TTextPrintPage> LaidOutPages(platform::TCanvas& canvas, const std::vector<platform::TRichParagraph>& text,
                                         int32_t width, int32_t height) {
  std::vector<TTextPrintPage> pages(1);
  int32_t used = 0;
  const auto finish_line = [&](TTextPrintLine& line) {
    // A height of 0 means the line has no words, as in an empty paragraph. It gets the height of
    // the default looks, so that blank lines take up space.
    if (line.height == 0) {
      UseLooks(canvas, {});
      line.height = canvas.TextExtent(u"Xg").cy + kLineSpacing;
    }
    // With a height of 100 and lines of 30, three lines use 90 and the fourth, which would reach
    // 120, opens a new page. A line taller than the page goes onto an empty one as it is; without
    // the second test it would leave a blank page before it.
    if (used + line.height > height && !pages.back().empty()) {
      pages.emplace_back();
      used = 0;
    }
    used += line.height;
    pages.back().push_back(std::move(line));
    // Leaves the caller an empty line of height 0 to go on filling.
    line = {};
  };
  for (const platform::TRichParagraph& paragraph : text) {
    TTextPrintLine line;
    int32_t x = 0;
    for (const platform::TRichRun& run : paragraph.Runs) {
      UseLooks(canvas, run.Attributes);
      // Measured once per run from a sample with a tall letter and a descender, so the height does
      // not depend on the words. A line with several runs takes the greatest.
      const int32_t run_height = canvas.TextExtent(u"Xg").cy + kLineSpacing;
      for (const std::u16string& word : WordsOf(run.Text)) {
        const int32_t word_width = canvas.TextExtent(word).cx;
        // In a width of 100, a word of 60 followed by one of 50 breaks, and the second starts the
        // next line at 0. A word wider than the page is not split: at x 0 it is placed anyway and
        // runs past the edge. The width measured includes the word's trailing space.
        if (x > 0 && x + word_width > width) {
          finish_line(line);
          UseLooks(canvas, run.Attributes);
          x = 0;
        }
        line.pieces.push_back({x, word, run.Attributes});
        line.height = std::max(line.height, run_height);
        x += word_width;
      }
    }
    finish_line(line);
  }
  return pages;
}

TTextPrintTask::TTextPrintTask(const TQMPrinter_rec& rec, std::vector<platform::TRichParagraph> text,
                               std::function<void()> print)
    : fRec(rec), fText(std::move(text)), fPrint(std::move(print)) {}

void TTextPrintTask::PrintPreview() {
  const platform::TRect printable = fRec.PrintableRectMm();
  // This page lends its canvas for measuring; PaintCurrentPage replaces it with a fresh one to
  // paint on.
  fPage = BlankPreviewPage(fRec);
  fPreviewPages = LaidOutPages(fPage->Canvas(), fText, Pixels(fRec, printable.Width()), Pixels(fRec, printable.Height()));
  // A new layout may have fewer pages than the last. LaidOutPages returns at least one, so the
  // upper bound is never below 0.
  fCurrentPage = std::clamp(fCurrentPage, 0, PageCount() - 1);
  PaintCurrentPage();
}

// Needs the pages that PrintPreview laid out. The old metafile is destroyed here, so a pointer
// taken from Page() earlier is no longer valid.
void TTextPrintTask::PaintCurrentPage() {
  const platform::TRect printable = fRec.PrintableRectMm();
  fPage = BlankPreviewPage(fRec);
  PaintPage(fPage->Canvas(), fPreviewPages[static_cast<size_t>(fCurrentPage)], Pixels(fRec, printable.Left),
            Pixels(fRec, printable.Top));
  // Called last, so that a listener asking for Page() gets the new picture.
  if (OnPagePainted) OnPagePainted();
}

void TTextPrintTask::HandleCommand(int32_t number) {
  switch (number) {
    case kPreviewRedraw:
      PrintPreview();
      return;
    case kPreviewPrint:
      if (fPrint) fPrint();
      return;
    case kPreviewNextPage:
    case kPreviewPreviousPage:
      // Stops at either end: on the first of three pages, the previous-page command stays at 0 and
      // paints that page again.
      fCurrentPage = std::clamp(fCurrentPage + (number == kPreviewNextPage ? 1 : -1), 0, PageCount() - 1);
      PaintCurrentPage();
      return;
    default:
      return;
  }
}

bool TTextPrintTask::PrintAll(platform::TPrinter& printer) const {
  printer.BeginDoc();
  const platform::TRect page = printer.PageRect();
  // A twelfth of the width on all four sides: a page 4800 wide gets margins of 400 and lines of up
  // to 4000.
  const int32_t margin = page.Width() / 12;
  // Laid out afresh with the printer's own canvas, whose units and font widths need not match the
  // preview's, so the page count may differ too. The preview's pages stay untouched.
  const std::vector<TTextPrintPage> pages =
      LaidOutPages(printer.Canvas(), fText, page.Width() - 2 * margin, page.Height() - 2 * margin);
  for (size_t i = 0; i < pages.size(); ++i) {
    // Each page has a canvas of its own.
    if (i > 0) printer.NewPage();
    PaintPage(printer.Canvas(), pages[i], margin, margin);
  }
  try {
    printer.EndDoc();
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace qm::views
