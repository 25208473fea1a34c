// Pictures in memory.
#include "platform/ui/image.h"

#include "platform/rt/files.h"
#include "platform/ui/bitmap_surface.h"
#include "platform/ui/cairo_stream_writer.h"

namespace qm::platform {

TImage::TImage(int32_t width, int32_t height)
    : fWidth(std::max(width, 0)),
      fHeight(std::max(height, 0)),
      fSurface(NewWhiteImageSurface(width, height)),
      fCanvas(std::make_unique<TCairoCanvas>(fSurface, kScreenPixelsPerInch)) {}

TImage::~TImage() {
  fCanvas.reset();
  cairo_surface_destroy(fSurface);
}

bool TImage::SaveToPng(const std::string& path) const {
  cairo_surface_flush(fSurface);
  return SaveFileAtomically(path, [this](TStream& stream) {
    return cairo_surface_write_to_png_stream(fSurface, WriteCairoBytesToStream, &stream) == CAIRO_STATUS_SUCCESS;
  });
}

}  // namespace qm::platform
