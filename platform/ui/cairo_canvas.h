// TCairoCanvas: a canvas on any cairo surface, with Pango laying out text.
// Pictures, recordings and printed pages are all drawn through it; a
// display backend drawing on a window surface can use it too.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include "platform/ui/canvas.h"

namespace qm::platform {

class TCairoCanvas final : public TCanvas {
public:
  // Draws on target (which it keeps a reference to). One canvas unit is
  // `scale` surface units; pixels_per_inch is canvas units per inch, which
  // sets how large a point of text is.
  TCairoCanvas(cairo_surface_t* target, int32_t pixels_per_inch, double scale = 1.0);
  ~TCairoCanvas() override;
  TCairoCanvas(const TCairoCanvas&) = delete;
  TCairoCanvas& operator=(const TCairoCanvas&) = delete;

  void Rectangle(const TRect& r) override;
  void RoundRect(const TRect& r, int32_t corner_width, int32_t corner_height) override;
  void Ellipse(const TRect& r) override;
  void Polygon(const std::vector<TPoint>& points) override;
  void FillRect(const TRect& r) override;
  void TextOut(int32_t x, int32_t y, const std::u16string& text) override;
  TTextSize TextExtent(const std::u16string& text) override;
  void SetPixel(int32_t x, int32_t y, TColor colour) override;
  void SetClipRect(const TRect& r) override;
  void ClearClipRect() override;
  void PushClipRect(const TRect& r) override;
  void PopClip() override;
  bool CopyRectToBitmap(const TRect& r, TBitmap& bitmap) override;
  void DrawBitmap(const TRect& r, const TBitmap& bitmap) override;
  void PlayMetafile(const TMetafile& metafile, const TRect& r) override;
  int32_t PixelsPerInch() const override { return fPixelsPerInch; }

private:
  void SetSourceColour(TColor colour);
  // Fills the current path with the brush when it is solid, then strokes
  // it with the pen.
  void FillAndStroke();
  // Lays out text in the current font and its styles.
  void PrepareLayout(const std::u16string& text);
  // Sets the underline and strike-out of the whole layout's text.
  void ApplyLineStyles();

  cairo_t* fCairo;
  PangoLayout* fLayout;
  int32_t fPixelsPerInch;
};

}  // namespace qm::platform
