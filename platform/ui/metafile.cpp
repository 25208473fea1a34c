// Recordings on cairo recording surfaces.
#include "platform/ui/metafile.h"

#include <cairo-svg.h>

#include <algorithm>

#include "platform/rt/files.h"
#include "platform/ui/cairo_stream_writer.h"
#include "platform/ui/drawing_error.h"

namespace qm::platform {

namespace {

// Records drawing on a cairo surface of fixed extent and replays it as SVG. SaveToSvg gives
// WriteSvg the stream of an atomic file save, so a false result from WriteSvg leaves the older
// file in place.
cairo_surface_t* NewRecordingSurface(int32_t width, int32_t height) {
  // A negative size counts as 0: -5 x 10 gives an extent of 0 x 10.
  const cairo_rectangle_t extent{0, 0, static_cast<double>(std::max(width, 0)),
                                 static_cast<double>(std::max(height, 0))};
  cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extent);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw EDrawingError("cannot make a recording");
  }
  return surface;
}

}  // namespace

TMetafile::TMetafile(int32_t width, int32_t height)
    : TCairoPicture(width, height, NewRecordingSurface(width, height)) {}

bool TMetafile::SaveToSvg(const std::string& path) const {
  return SaveFileAtomically(path, [this](TStream& stream) { return WriteSvg(stream); });
}

bool TMetafile::WriteSvg(TStream& stream) const {
  cairo_surface_flush(Surface());
  cairo_surface_t* svg = cairo_svg_surface_create_for_stream(WriteCairoBytesToStream, &stream, Width(), Height());
  cairo_t* cr = cairo_create(svg);
  cairo_set_source_surface(cr, Surface(), 0, 0);
  cairo_paint(cr);
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  // Finishing makes cairo write the rest of the SVG, so the stream must still be alive here and
  // the status tells of write errors only afterwards.
  cairo_surface_finish(svg);
  const bool written = cairo_surface_status(svg) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(svg);
  return drawn && written;
}

}  // namespace qm::platform
