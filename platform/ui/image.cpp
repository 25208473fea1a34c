// Pictures in memory.
#include "platform/ui/image.h"

#include "platform/rt/files.h"
#include "platform/ui/bitmap_surface.h"
#include "platform/ui/cairo_stream_writer.h"

namespace qm::platform {

// Makes a white picture in memory and writes it as PNG through an atomic file save.
TImage::TImage(int32_t width, int32_t height) : TCairoPicture(width, height, NewWhiteImageSurface(width, height)) {}

bool TImage::SaveToPng(const std::string& path) const {
  // Cairo may still hold pending drawing, which must reach the pixels before they are read.
  cairo_surface_flush(Surface());
  return SaveFileAtomically(path, [this](TStream& stream) {
    return cairo_surface_write_to_png_stream(Surface(), WriteCairoBytesToStream, &stream) == CAIRO_STATUS_SUCCESS;
  });
}

}  // namespace qm::platform
