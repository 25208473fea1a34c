// Pixels between TBitmap (0x00BBGGRR) and cairo images (0x00RRGGBB).
#include "platform/ui/bitmap_surface.h"

#include <algorithm>

#include "platform/ui/drawing_error.h"

namespace qm::platform {
namespace {

// Moves pixels between a TBitmap and a cairo image surface, exchanging the places of red and blue
// on the way. Surfaces start out white from NewWhiteImageSurface; the bitmap constructor then
// overwrites them row by row, and CopyTo reads them back the same way. Because rows are reached
// through raw memory, cairo is flushed before the access and told about it after writing.
uint32_t ToCairoPixel(TColor c) {
  return (static_cast<uint32_t>(RedOf(c)) << 16) | (static_cast<uint32_t>(GreenOf(c)) << 8) | BlueOf(c);
}

TColor FromCairoPixel(uint32_t p) {
  const uint32_t r = (p >> 16) & 0xFF;
  const uint32_t g = (p >> 8) & 0xFF;
  const uint32_t b = p & 0xFF;
  return r | (g << 8) | (b << 16);
}

uint32_t* RowOf(cairo_surface_t* surface, int32_t y) {
  unsigned char* data = cairo_image_surface_get_data(surface);
  // Rows lie stride bytes apart, which can be more than the pixels need, so the step is made in
  // bytes before the cast.
  return reinterpret_cast<uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface));
}

}  // namespace

cairo_surface_t* NewWhiteImageSurface(int32_t width, int32_t height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(width, 0), std::max(height, 0));
  // Cairo reports failure with a surface in an error state, not a null pointer, and that surface
  // is released too.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw EDrawingError("cannot make a picture of that size");
  }
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  return surface;
}

TBitmapSurface::TBitmapSurface(int32_t width, int32_t height) : fSurface(NewWhiteImageSurface(width, height)) {}

TBitmapSurface::TBitmapSurface(const TBitmap& bitmap)
    : fSurface(NewWhiteImageSurface(bitmap.Width(), bitmap.Height())) {
  cairo_surface_flush(fSurface);
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    uint32_t* row = RowOf(fSurface, y);
    for (int32_t x = 0; x < bitmap.Width(); ++x) row[x] = ToCairoPixel(bitmap.Pixel(x, y));
  }
  // Without this call cairo could go on using what it had cached before the direct writes.
  cairo_surface_mark_dirty(fSurface);
}

TBitmapSurface::~TBitmapSurface() { cairo_surface_destroy(fSurface); }

void TBitmapSurface::CopyTo(TBitmap& bitmap) const {
  cairo_surface_flush(fSurface);
  const int32_t width = cairo_image_surface_get_width(fSurface);
  const int32_t height = cairo_image_surface_get_height(fSurface);
  bitmap.SetSize(width, height);
  for (int32_t y = 0; y < height; ++y) {
    const uint32_t* row = RowOf(fSurface, y);
    for (int32_t x = 0; x < width; ++x) bitmap.SetPixel(x, y, FromCairoPixel(row[x]));
  }
}

}  // namespace qm::platform
