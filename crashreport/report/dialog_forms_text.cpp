// Drawing the dialogs' texts, the link and the band.
#include "crashreport/report/dialog_forms_text.h"

#include <vector>

#include "platform/rt/utf.h"
#include "platform/window/system_colours.h"

namespace qm::crashreport {

namespace {

// Colours as the canvas takes them, blue in the high byte: pure blue, and
// a deep red.
constexpr platform::TColor kLinkColour = 0xFF0000;
constexpr platform::TColor kSignColour = 0x0000CC;
constexpr int32_t kSignLeft = 372, kSignTop = 9, kSignSize = 32;

void PaintWrapped(platform::TCanvas& canvas, const platform::TRect& box, const std::u16string& text,
                  const platform::TFont& font) {
  TCanvasFontMetrics metrics(font);
  canvas.Font = font;
  canvas.Font.Color = platform::ColorToRGB(font.Color);
  canvas.Brush.Style = platform::TBrushStyle::bsClear;
  canvas.PushClipRect(box);
  int32_t y = box.Top;
  for (const std::string& row : WrappedTextRows(metrics, platform::Utf16ToUtf8(text), box.Width())) {
    canvas.TextOut(box.Left, y, platform::Utf8ToUtf16(row));
    y += metrics.Extent("O").height;
  }
  canvas.PopClip();
  canvas.Brush.Style = platform::TBrushStyle::bsSolid;
}

// A red disc crossed by a white X.
void PaintErrorSign(platform::TCanvas& canvas, int32_t left, int32_t top) {
  canvas.Pen.Color = kSignColour;
  canvas.Brush.Color = kSignColour;
  canvas.Brush.Style = platform::TBrushStyle::bsSolid;
  canvas.Ellipse(platform::TRect{left, top, left + kSignSize, top + kSignSize});
  canvas.Pen.Color = platform::clWhite;
  canvas.Brush.Color = platform::clWhite;
  const int32_t a = 9, b = kSignSize - 9, t = 2;  // the X's ends and half its stroke
  canvas.Polygon({{left + a - t, top + a + t}, {left + a + t, top + a - t}, {left + b + t, top + b - t},
                  {left + b - t, top + b + t}});
  canvas.Polygon({{left + a - t, top + b - t}, {left + a + t, top + b + t}, {left + b + t, top + a + t},
                  {left + b - t, top + a - t}});
}

}  // namespace

TCanvasFontMetrics::TCanvasFontMetrics(const platform::TFont& font) : fPicture(1, 1) { fPicture.Canvas().Font = font; }

TTextExtent TCanvasFontMetrics::Extent(std::string_view text) {
  const platform::TTextSize size = fPicture.Canvas().TextExtent(platform::Utf8ToUtf16(std::string(text)));
  return TTextExtent{size.cx, size.cy};
}

void TDialogText::Paint(platform::TCanvas& canvas, const platform::TRect& area) {
  TControl::Paint(canvas, area);
  PaintWrapped(canvas, area, Caption, Font);
}

void TDialogLink::Paint(platform::TCanvas& canvas, const platform::TRect& area) {
  TControl::Paint(canvas, area);
  platform::TFont font = Font;
  font.Style = font.Style | platform::TFontStyle::fsUnderline;
  font.Color = kLinkColour;
  PaintWrapped(canvas, area, Caption, font);
}

void TErrorBand::Paint(platform::TCanvas& canvas, const platform::TRect& area) {
  canvas.Brush.Style = platform::TBrushStyle::bsSolid;
  canvas.Brush.Color = platform::clBlack;
  canvas.FillRect(area);
  canvas.Brush.Color = platform::clWhite;
  canvas.FillRect(platform::TRect{area.Left + 1, area.Top + 1, area.Right - 1, area.Bottom - 1});
  PaintWrapped(canvas,
               platform::TRect{area.Left + HeadingBox.Left, area.Top + HeadingBox.Top, area.Left + HeadingBox.Right,
                               area.Top + HeadingBox.Bottom},
               Caption, Font);
  PaintErrorSign(canvas, area.Left + kSignLeft, area.Top + kSignTop);
}

}  // namespace qm::crashreport
