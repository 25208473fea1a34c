// Labels.
#include "platform/window/label.h"

#include "platform/window/memo.h"
#include "platform/window/menus.h"
#include "platform/window/widget_painting.h"

namespace qm::platform {

namespace {

// Breaks the caption into lines, wraps each at the label's width and paints the resulting rows
// downwards at one fixed step. Paint draws exactly what Rows returns, so a caller that asks for
// the rows sees the same breaks as the screen. An empty caption still gives one empty row.
std::vector<std::u16string> LinesOf(const std::u16string& text) {
  std::vector<std::u16string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      // Skips the LF of a CR LF pair, which would otherwise start a second, empty line.
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += text[i];
    }
  }
  return lines;
}

int32_t RowHeight(TCanvas& canvas) { return canvas.TextExtent(u"Xg").cy; }

}  // namespace

std::vector<std::u16string> TLabel::Rows(TCanvas& canvas) const {
  canvas.Font = Font;
  std::vector<std::u16string> rows;
  for (std::u16string& line : LinesOf(StripHotkey(Caption))) {
    // A label no code has sized yet is as wide as its text.
    if (Width() <= 0) {
      rows.push_back(std::move(line));
      continue;
    }
    for (std::u16string& row :
         WrapLine(line, Width(), [&canvas](const std::u16string& text) { return canvas.TextExtent(text).cx; }))
      rows.push_back(std::move(row));
  }
  return rows;
}

void TLabel::Paint(TCanvas& canvas, const TRect& area) {
  if (!Transparent) TControl::Paint(canvas, area);
  const std::vector<std::u16string> rows = Rows(canvas);
  // Must follow Rows, which leaves the label's font on the canvas for this measurement.
  const int32_t height = RowHeight(canvas);
  int32_t y = area.Top;
  for (const std::u16string& row : rows) {
    PaintText(canvas, area.Left, y, row, Font);
    y += height;
  }
}

}  // namespace qm::platform
