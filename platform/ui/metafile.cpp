// Recordings on cairo recording surfaces.
#include "platform/ui/metafile.h"

#include <cairo-svg.h>

#include <algorithm>

#include "platform/rt/files.h"
#include "platform/ui/cairo_stream_writer.h"
#include "platform/ui/drawing_error.h"

namespace qm::platform {

TMetafile::TMetafile(int32_t width, int32_t height) : fWidth(std::max(width, 0)), fHeight(std::max(height, 0)) {
  const cairo_rectangle_t extent{0, 0, static_cast<double>(fWidth), static_cast<double>(fHeight)};
  fSurface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extent);
  if (cairo_surface_status(fSurface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(fSurface);
    throw EDrawingError("cannot make a recording");
  }
  fCanvas = std::make_unique<TCairoCanvas>(fSurface, kScreenPixelsPerInch);
}

TMetafile::~TMetafile() {
  fCanvas.reset();
  cairo_surface_destroy(fSurface);
}

bool TMetafile::SaveToSvg(const std::string& path) const {
  cairo_surface_flush(fSurface);
  return SaveFileAtomically(path, [this](TStream& stream) {
    cairo_surface_t* svg = cairo_svg_surface_create_for_stream(WriteCairoBytesToStream, &stream, fWidth, fHeight);
    cairo_t* cr = cairo_create(svg);
    cairo_set_source_surface(cr, fSurface, 0, 0);
    cairo_paint(cr);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_finish(svg);
    const bool written = cairo_surface_status(svg) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(svg);
    return drawn && written;
  });
}

}  // namespace qm::platform
