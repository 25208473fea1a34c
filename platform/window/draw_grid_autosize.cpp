// TDrawGrid's sizes from the cells' texts: a cell's text measured in the
// grid's font, and row heights fitted to their tallest cell.
#include <algorithm>

#include "platform/ui/image.h"
#include "platform/window/draw_grid.h"

namespace qm::platform {

namespace {

// The size of text drawn a line per line break: the widest line by the
// lines' heights added up.
TTextSize LinesSize(TCanvas& canvas, const std::u16string& text) {
  TTextSize size;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find(u'\n', at), text.size());
    std::u16string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    // An empty line between others is as tall as any.
    const TTextSize extent = canvas.TextExtent(line.empty() ? u" " : line);
    size.cx = std::max(size.cx, line.empty() ? 0 : extent.cx);
    size.cy += extent.cy;
    at = end + 1;
  }
  return size;
}

TTextSize CellTextSize(TCanvas& canvas, const std::u16string& text, bool MultiLine, bool EmptyAsLine) {
  if (text.empty()) return EmptyAsLine ? TTextSize{0, canvas.TextExtent(u" ").cy} : TTextSize{};
  return MultiLine ? LinesSize(canvas, text) : canvas.TextExtent(text);
}

}  // namespace

TTextSize TDrawGrid::GetCellTextSize(int32_t ACol, int32_t ARow, bool MultiLine, bool EmptyAsLine) {
  TImage measuring(1, 1);
  measuring.Canvas().Font = Font;
  return CellTextSize(measuring.Canvas(), GetFormattedCell(ACol, ARow), MultiLine, EmptyAsLine);
}

void TDrawGrid::AutoSizeRows(bool DoFixedRows, int32_t Padding) {
  TImage measuring(1, 1);
  TCanvas& canvas = measuring.Canvas();
  canvas.Font = Font;
  BeginUpdate();
  for (int32_t row = DoFixedRows ? 0 : fFixedRows; row < fRowCount; ++row) {
    int32_t tallest = 0;
    for (int32_t col = 0; col < ColCount(); ++col)
      tallest = std::max(tallest, CellTextSize(canvas, GetFormattedCell(col, row), true, false).cy);
    if (tallest > 0) SetRowHeights(row, tallest + Padding);
  }
  EndUpdate();
}

}  // namespace qm::platform
