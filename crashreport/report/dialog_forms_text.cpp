// Drawing the dialogs' texts, the link and the band.
#include "crashreport/report/dialog_forms_text.h"

#include <algorithm>
#include <vector>

#include "crashreport/report/dialog_fonts.h"
#include "platform/rt/utf.h"
#include "platform/window/system_colours.h"

namespace qm::crashreport {

namespace {

// Colours as the canvas takes them, blue in the high byte: a deep red.
constexpr platform::TColor kSignColour = 0x0000CC;
// Offsets from the band's top-left corner: the sign covers 372 to 404 across and 9 to 41 down.
constexpr int32_t kSignLeft = 372, kSignTop = 9, kBandSignSize = 32;

// Rows are broken by the same font they are drawn in, so the breaks match the drawn widths. Rows
// that run past the box's bottom are cut by the clip, not by the loop.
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
    // The step is the height of "O", not of the row itself, so rows stay evenly spaced whatever
    // they hold.
    y += metrics.Extent("O").height;
  }
  canvas.PopClip();
  // The brush is left solid for whatever fills next; the canvas font is not put back.
  canvas.Brush.Style = platform::TBrushStyle::bsSolid;
}

}  // namespace

void PaintErrorSign(platform::TCanvas& canvas, int32_t left, int32_t top, int32_t size) {
  canvas.Pen.Color = kSignColour;
  canvas.Brush.Color = kSignColour;
  canvas.Brush.Style = platform::TBrushStyle::bsSolid;
  canvas.Ellipse(platform::TRect{left, top, left + size, top + size});
  canvas.Pen.Color = platform::clWhite;
  canvas.Brush.Color = platform::clWhite;
  // For size 32 this gives a = 9, b = 23, t = 2. Below size 32 the half stroke is 1, as the
  // maximum keeps it from reaching 0 below size 16.
  const int32_t a = size * 9 / 32, b = size - a, t = std::max(1, size / 16);  // the X's ends and half its stroke
  // The stroke falling to the right: for size 32 at (0, 0) its corners are (7, 11), (11, 7), (25,
  // 21) and (21, 25).
  canvas.Polygon({{left + a - t, top + a + t}, {left + a + t, top + a - t}, {left + b + t, top + b - t},
                  {left + b - t, top + b + t}});
  // The rising stroke, the first one mirrored top to bottom.
  canvas.Polygon({{left + a - t, top + b - t}, {left + a + t, top + b + t}, {left + b + t, top + a + t},
                  {left + b - t, top + a - t}});
}

void DrawTextEndEllipsis(platform::TCanvas& canvas, const platform::TRect& box, const std::u16string& text,
                         TTextAlign align) {
  if (box.Width() <= 0) return;
  std::u16string shown = text;
  if (canvas.TextExtent(shown).cx > box.Width()) {
    // The longest start that leaves room for the dots (the width grows
    // with the start's length).
    const auto cut = [&text](size_t kept) { return text.substr(0, kept) + u"..."; };
    // The search keeps a start of tooLong units too wide and takes 0 as fitting, even if the dots
    // alone do not fit. With 10 units of which 6 fit, it tries 5, 7 and 6, then stops at 6.
    size_t fits = 0, tooLong = text.size();
    while (tooLong - fits > 1) {
      const size_t middle = (fits + tooLong) / 2;
      if (canvas.TextExtent(cut(middle)).cx <= box.Width()) fits = middle;
      else tooLong = middle;
    }
    shown = cut(fits);
  }
  // A blank stands in for an empty text, so there is still a line to measure.
  const platform::TTextSize size = canvas.TextExtent(shown.empty() ? u" " : shown);
  int32_t x = box.Left;
  if (align == TTextAlign::taRight) x = box.Right - size.cx;
  if (align == TTextAlign::taCenter) x = box.Left + (box.Width() - size.cx) / 2;
  canvas.PushClipRect(box);
  canvas.TextOut(x, box.Top + (box.Height() - size.cy) / 2, shown);
  canvas.PopClip();
}

// The shorter side sets the size: in a 40 x 32 area the sign is 32 wide and stays at the left.
void TErrorSign::Paint(platform::TCanvas& canvas, const platform::TRect& area) {
  TControl::Paint(canvas, area);
  PaintErrorSign(canvas, area.Left, area.Top, std::min(area.Width(), area.Height()));
}

// The other fonts start as copies of Message through their member initializers, which works only
// while Message is declared first. The body then changes just what differs.
TDialogFormFonts::TDialogFormFonts(const platform::TFont& message) : Message(message) {
  MessageBold.Style = platform::TFontStyle::fsBold;
  MessageUnderlined.Style = platform::TFontStyle::fsUnderline;
  MessageBoldUnderlined.Style = platform::TFontStyle::fsBold | platform::TFontStyle::fsUnderline;
  Fixed.Name = u"Monospace";
  Fixed.Size = DialogFontFaces(kAnsiCharset).PointSize;
}

// One pixel is enough, since the picture's canvas only measures and is never drawn on.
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
  // A copy, so that the control's own Font keeps its style and colour from one painting to the
  // next.
  platform::TFont font = Font;
  font.Style = font.Style | platform::TFontStyle::fsUnderline;
  font.Color = LinkColour;
  PaintWrapped(canvas, area, Caption, font);
}

void TErrorBand::Paint(platform::TCanvas& canvas, const platform::TRect& area) {
  canvas.Brush.Style = platform::TBrushStyle::bsSolid;
  canvas.Brush.Color = platform::clBlack;
  canvas.FillRect(area);
  // White goes over the black fill one pixel in from each side; the black left showing is the
  // frame.
  canvas.Brush.Color = platform::clWhite;
  canvas.FillRect(platform::TRect{area.Left + 1, area.Top + 1, area.Right - 1, area.Bottom - 1});
  // HeadingBox counts from the band's corner, so it is shifted by the area's position.
  PaintWrapped(canvas,
               platform::TRect{area.Left + HeadingBox.Left, area.Top + HeadingBox.Top, area.Left + HeadingBox.Right,
                               area.Top + HeadingBox.Bottom},
               Caption, Font);
  PaintErrorSign(canvas, area.Left + kSignLeft, area.Top + kSignTop, kBandSignSize);
}

}  // namespace qm::crashreport
