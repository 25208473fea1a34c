// A cairo image surface holding the pixels of a TBitmap, for copying pixels
// between bitmaps and canvases.
#pragma once

#include <cairo.h>

#include "platform/ui/bitmap.h"

namespace qm::platform {

class TBitmapSurface {
public:
  // A white surface of the given size; EDrawingError when cairo cannot
  // make one.
  TBitmapSurface(int32_t width, int32_t height);
  explicit TBitmapSurface(const TBitmap& bitmap);
  ~TBitmapSurface();
  TBitmapSurface(const TBitmapSurface&) = delete;
  TBitmapSurface& operator=(const TBitmapSurface&) = delete;

  cairo_surface_t* Surface() const { return fSurface; }
  // Sizes bitmap to the surface and copies every pixel into it.
  void CopyTo(TBitmap& bitmap) const;

private:
  cairo_surface_t* fSurface;
};

// A new white image surface of width x height; EDrawingError on failure.
cairo_surface_t* NewWhiteImageSurface(int32_t width, int32_t height);

}  // namespace qm::platform
