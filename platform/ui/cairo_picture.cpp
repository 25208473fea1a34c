// The surface and canvas of pictures and recordings; see cairo_picture.h.
#include "platform/ui/cairo_picture.h"

#include <algorithm>

namespace qm::platform {

TCairoPicture::TCairoPicture(int32_t width, int32_t height, cairo_surface_t* surface)
    : fWidth(std::max(width, 0)),
      fHeight(std::max(height, 0)),
      fSurface(surface),
      fCanvas(std::make_unique<TCairoCanvas>(fSurface, kScreenPixelsPerInch)) {}

// The canvas goes first: it draws on the surface.
TCairoPicture::~TCairoPicture() {
  fCanvas.reset();
  cairo_surface_destroy(fSurface);
}

}  // namespace qm::platform
