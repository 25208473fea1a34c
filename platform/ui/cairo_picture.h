// TCairoPicture: what a picture in memory and a recording share: a cairo
// surface of a fixed extent in screen pixels, owned, and the canvas that
// draws on it.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>

#include "platform/ui/cairo_canvas.h"

namespace qm::platform {

class TCairoPicture {
public:
  TCairoPicture(const TCairoPicture&) = delete;
  TCairoPicture& operator=(const TCairoPicture&) = delete;

  int32_t Width() const { return fWidth; }
  int32_t Height() const { return fHeight; }
  // Draws onto the surface.
  TCanvas& Canvas() { return *fCanvas; }
  cairo_surface_t* Surface() const { return fSurface; }

protected:
  // Takes surface, made width x height (sizes below 0 count as 0).
  TCairoPicture(int32_t width, int32_t height, cairo_surface_t* surface);
  ~TCairoPicture();

private:
  int32_t fWidth;
  int32_t fHeight;
  cairo_surface_t* fSurface;
  std::unique_ptr<TCairoCanvas> fCanvas;
};

}  // namespace qm::platform
