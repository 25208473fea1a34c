// TMetafile: a recording of drawing operations with a fixed extent, which
// can be played back at any size onto another canvas and written as SVG.
// Recordings are what the program copies and prints, so that the output
// stays sharp at the printer's resolution.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/cairo_canvas.h"

namespace qm::platform {

class TMetafile {
public:
  // An empty recording of width x height screen pixels.
  TMetafile(int32_t width, int32_t height);
  ~TMetafile();
  TMetafile(const TMetafile&) = delete;
  TMetafile& operator=(const TMetafile&) = delete;

  int32_t Width() const { return fWidth; }
  int32_t Height() const { return fHeight; }
  // Draws into the recording.
  TCanvas& Canvas() { return *fCanvas; }
  cairo_surface_t* Surface() const { return fSurface; }

  // False when the file could not be written; an older file stays.
  bool SaveToSvg(const std::string& path) const;

private:
  int32_t fWidth;
  int32_t fHeight;
  cairo_surface_t* fSurface;
  std::unique_ptr<TCairoCanvas> fCanvas;
};

}  // namespace qm::platform
