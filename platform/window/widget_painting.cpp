// Boxes and text for the widgets' pictures.
#include "platform/window/widget_painting.h"

#include "platform/window/system_colours.h"

namespace qm::platform {

// Draws boxes and text, setting the pen, brush or font each drawing needs and leaving the canvas
// with those settings. Colours handed in pass through ColorToRGB, so scheme colours become
// drawable values. PaintLines and PaintCentredText measure first and leave the drawing to
// PaintText.
void PaintBox(TCanvas& canvas, const TRect& area, TColor fill) {
  canvas.Pen.Color = clBlack;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = ColorToRGB(fill);
  canvas.Rectangle(area);
}

void PaintText(TCanvas& canvas, int32_t x, int32_t y, const std::u16string& text, const TFont& font) {
  if (text.empty()) return;
  canvas.Font = font;
  canvas.Font.Color = ColorToRGB(font.Color);
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.TextOut(x, y, text);
}

void PaintLines(TCanvas& canvas, const TRect& area, const std::vector<std::u16string>& lines, const TFont& font,
                TAlignment alignment) {
  // TextExtent takes no font, so the canvas must hold the right one before measuring.
  canvas.Font = font;
  // One height serves every line, so an empty line still takes its space.
  const int32_t line_height = canvas.TextExtent(u"Xg").cy;
  int32_t y = area.Top;
  for (const std::u16string& line : lines) {
    // A line that would be cut off is left out with those after it: 40 high with lines of 15 shows
    // two.
    if (y + line_height > area.Bottom) break;
    // With a width of 100 and a text of 60, spare is 40: centred text starts 20 in, right-aligned
    // text 40 in. A text wider than the area makes spare negative and starts left of it.
    const int32_t spare = alignment == TAlignment::taLeftJustify ? 0 : area.Width() - canvas.TextExtent(line).cx;
    PaintText(canvas, area.Left + (alignment == TAlignment::taCenter ? spare / 2 : spare), y, line, font);
    y += line_height;
  }
}

void PaintCentredText(TCanvas& canvas, const TRect& area, const std::u16string& text, const TFont& font) {
  canvas.Font = font;
  const TTextSize size = canvas.TextExtent(text);
  PaintText(canvas, area.Left + (area.Width() - size.cx) / 2, area.Top + (area.Height() - size.cy) / 2, text, font);
}

}  // namespace qm::platform
