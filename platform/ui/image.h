// TImage: a picture in memory, drawn through its canvas at screen
// resolution and saved as PNG.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/cairo_canvas.h"

namespace qm::platform {

class TImage {
public:
  // A white picture; EDrawingError when one that large cannot be made.
  TImage(int32_t width, int32_t height);
  ~TImage();
  TImage(const TImage&) = delete;
  TImage& operator=(const TImage&) = delete;

  int32_t Width() const { return fWidth; }
  int32_t Height() const { return fHeight; }
  TCanvas& Canvas() { return *fCanvas; }
  cairo_surface_t* Surface() const { return fSurface; }

  // False when the file could not be written; an older file stays.
  bool SaveToPng(const std::string& path) const;

private:
  int32_t fWidth;
  int32_t fHeight;
  cairo_surface_t* fSurface;
  std::unique_ptr<TCairoCanvas> fCanvas;
};

}  // namespace qm::platform
