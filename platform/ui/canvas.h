// TCanvas: what a picture, a recording, a printed page or (later) a window
// is drawn through. Pen, Brush and Font are read at each call, as a
// drawing program expects of a device context. Coordinates are whole
// device units (pixels on screen, printer units on a page).
//
// The free functions at the end are the names the tools call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/bitmap.h"
#include "platform/ui/graphics.h"

namespace qm::platform {

class TMetafile;
class TImage;

class TCanvas {
public:
  virtual ~TCanvas() = default;

  TPen Pen;
  TBrush Brush;
  TFont Font;

  // Filled with the brush (unless clear), outlined with the pen.
  virtual void Rectangle(const TRect& r) = 0;
  virtual void RoundRect(const TRect& r, int32_t corner_width, int32_t corner_height) = 0;
  virtual void Ellipse(const TRect& r) = 0;
  // The points joined in order and closed back to the first.
  virtual void Polygon(const std::vector<TPoint>& points) = 0;
  // Filled with the brush colour whatever its style, with no outline.
  virtual void FillRect(const TRect& r) = 0;

  // The top-left corner of the text (before rotation) goes to (x, y).
  virtual void TextOut(int32_t x, int32_t y, const std::u16string& text) = 0;
  // Width and height of the text in the current font, unrotated.
  virtual TTextSize TextExtent(const std::u16string& text) = 0;

  virtual void SetPixel(int32_t x, int32_t y, TColor colour) = 0;

  // Later drawing reaches only the pixels inside r, until the clip is
  // cleared or set again (a new rectangle replaces the old one).
  virtual void SetClipRect(const TRect& r) = 0;
  virtual void ClearClipRect() = 0;
  // Later drawing reaches only the pixels inside both r and the clip in
  // force, until the matching PopClip gives the earlier clip back.
  virtual void PushClipRect(const TRect& r) = 0;
  virtual void PopClip() = 0;

  // False when the canvas cannot be read back (a page being printed); the
  // bitmap is then left empty. Parts of the rectangle outside the canvas
  // read as white.
  virtual bool CopyRectToBitmap(const TRect& r, TBitmap& bitmap) = 0;
  // The bitmap's top-left corner at (r.Left, r.Top), cut to r; no stretching.
  virtual void DrawBitmap(const TRect& r, const TBitmap& bitmap) = 0;
  // The recording scaled to fill r.
  virtual void PlayMetafile(const TMetafile& metafile, const TRect& r) = 0;

  virtual int32_t PixelsPerInch() const = 0;
};

// The width and height of text in the canvas's font.
TTextSize TextSizeOfString(TCanvas& canvas, const std::u16string& text);

// Sizes bitmap to width x height and copies that part of the canvas into it.
bool CopyCanvasRectToBitmap(TCanvas& canvas, int32_t left, int32_t top, int32_t width, int32_t height, TBitmap& bitmap);
// Copies bitmap from its top-left corner into rect (plain copy, no stretching).
void DrawBitmapInRect(const TRect& rect, const TBitmap& bitmap, TCanvas& canvas);

// A new recording of the picture's size with the picture drawn into it at
// (0, 0); the caller owns it.
std::unique_ptr<TMetafile> ImageToMetafile(const TImage& image);
// Plays the recording into rect of the canvas, scaled to fill it.
void PlayEnhMetaFile(TCanvas& canvas, const TMetafile& metafile, const TRect& rect);

enum class TDeviceCap : uint8_t { LOGPIXELSX, LOGPIXELSY };
// Device units per inch of the canvas, the same across and down.
int32_t GetDeviceCaps(const TCanvas& canvas, TDeviceCap cap);
// Pixels per inch of the screen.
int32_t GetDeviceCaps(TDeviceCap cap);

// Device units per inch of the screen and of pictures made for it.
inline constexpr int32_t kScreenPixelsPerInch = 96;

}  // namespace qm::platform
