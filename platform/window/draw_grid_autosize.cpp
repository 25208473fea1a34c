// TDrawGrid::AutoSizeRows: row heights measured from the texts the cells
// show.
#include <algorithm>

#include "platform/ui/image.h"
#include "platform/window/draw_grid.h"

namespace qm::platform {

namespace {

// The height of text drawn a line per line break.
int32_t TextHeight(TCanvas& canvas, const std::u16string& text) {
  int32_t height = 0;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find(u'\n', at), text.size());
    std::u16string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    // An empty line between others is as tall as any.
    height += canvas.TextExtent(line.empty() ? u" " : line).cy;
    at = end + 1;
  }
  return height;
}

}  // namespace

void TDrawGrid::AutoSizeRows(bool DoFixedRows, int32_t Padding) {
  TImage measuring(1, 1);
  TCanvas& canvas = measuring.Canvas();
  canvas.Font = Font;
  BeginUpdate();
  for (int32_t row = DoFixedRows ? 0 : fFixedRows; row < fRowCount; ++row) {
    int32_t tallest = 0;
    for (int32_t col = 0; col < ColCount(); ++col) {
      const std::u16string text = GetFormattedCell(col, row);
      if (!text.empty()) tallest = std::max(tallest, TextHeight(canvas, text));
    }
    if (tallest > 0) SetRowHeights(row, tallest + Padding);
  }
  EndUpdate();
}

}  // namespace qm::platform
