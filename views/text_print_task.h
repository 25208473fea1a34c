// A text laid out on printed pages: paragraphs of runs broken into lines
// at spaces to the page's printable width, each run in its own font (at
// least 8 points), the pages cut where the next line would pass the
// printable area's bottom. The print preview window shows one page at a
// time and sends its page, redraw and print commands to the task.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/metafile.h"
#include "platform/ui/printer.h"
#include "platform/window/rich_edit.h"
#include "views/grid_print_preview.h"
#include "views/printer_rec.h"

namespace qm::views {

// One line of a laid-out page: its pieces, each in its run's looks, and
// its height.
struct TTextPrintPiece {
  int32_t x = 0;
  std::u16string text;
  platform::TTextAttributes looks;
};
struct TTextPrintLine {
  std::vector<TTextPrintPiece> pieces;
  int32_t height = 0;
};
using TTextPrintPage = std::vector<TTextPrintLine>;

// The paragraphs laid out on pages of the given printable width and
// height, in the canvas's units; at least one page, empty for no text.
std::vector<TTextPrintPage> LaidOutPages(platform::TCanvas& canvas, const std::vector<platform::TRichParagraph>& text,
                                         int32_t width, int32_t height);

class TTextPrintTask : public TBaseHandler {
public:
  // print runs the print command (259); rec gives the paper.
  TTextPrintTask(const TQMPrinter_rec& rec, std::vector<platform::TRichParagraph> text, std::function<void()> print);

  // Lays the text out for the preview and paints the current page.
  void PrintPreview();
  void HandleCommand(int32_t number) override;
  // Every page on the printer, in one job; false when the job failed.
  bool PrintAll(platform::TPrinter& printer) const;

  int32_t PageCount() const { return static_cast<int32_t>(fPreviewPages.size()); }
  int32_t CurrentPage() const { return fCurrentPage; }
  // The current page as last painted; nullptr before the first.
  const platform::TMetafile* Page() const { return fPage.get(); }
  std::function<void()> OnPagePainted;

private:
  void PaintCurrentPage();

  TQMPrinter_rec fRec;
  std::vector<platform::TRichParagraph> fText;
  std::function<void()> fPrint;
  std::vector<TTextPrintPage> fPreviewPages;
  int32_t fCurrentPage = 0;
  std::unique_ptr<platform::TMetafile> fPage;
};

// Paragraphs of one run each, in the given looks, from text whose lines
// end with line feeds.
std::vector<platform::TRichParagraph> PlainParagraphs(const std::u16string& text,
                                                      const platform::TTextAttributes& looks);

}  // namespace qm::views
