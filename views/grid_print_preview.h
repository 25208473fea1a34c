// The print preview of a grid: one page at a time painted into a recording
// the size of the paper in preview pixels (the paper hatched, the
// printable area white), and the handler through which the preview window
// pages forward and back, redraws and prints.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/metafile.h"
#include "views/grid_printing.h"

namespace qm::views {

// The receiver of the preview window's commands.
class TBaseHandler {
public:
  virtual ~TBaseHandler() = default;
  virtual void HandleCommand(int32_t number) = 0;
};

inline constexpr int32_t kPreviewNextPage = 256;
inline constexpr int32_t kPreviewPreviousPage = 257;
inline constexpr int32_t kPreviewRedraw = 258;
inline constexpr int32_t kPreviewPrint = 259;

// The paper and its printable area, blank, in preview pixels.
std::unique_ptr<platform::TMetafile> BlankPreviewPage(const TQMPrinter_rec& rec);

// A grid's preview: PrintPreview lays out the pages and paints the current
// row's page; the commands move through the pages (staying inside them),
// moving the grid's top and current row to the page shown.
class TPreviewHandler final : public TBaseHandler {
public:
  TPreviewHandler(TQMGvStringGrid& aPatrao, const TQMPrinter_rec& rec, std::function<void()> print)
      : patrao(aPatrao), fRec(rec), fPrint(std::move(print)) {}

  void PrintPreview();
  void HandleCommand(int32_t number) override;

  int32_t CurrentPage() const { return fLayout.current_page; }
  int32_t TotalPages() const { return fLayout.print_total_pages; }
  // The page last painted; null before the first preview.
  const platform::TMetafile* Page() const { return fPage.get(); }
  // "" when the page shows data, else the empty-preview text.
  const std::u16string& EmptyCaption() const { return fEmptyCaption; }
  // Told after every page painted, for every command that paints one.
  std::function<void()> OnPagePainted;

private:
  void PaintCurrentPage();

  TQMGvStringGrid& patrao;
  const TQMPrinter_rec& fRec;
  std::function<void()> fPrint;
  TQMPageLayout fLayout;
  std::unique_ptr<platform::TMetafile> fPage;
  std::u16string fEmptyCaption;
};

}  // namespace qm::views
