// The tools' names for canvas services.
#include "platform/ui/canvas.h"

#include "platform/ui/image.h"
#include "platform/ui/metafile.h"

namespace qm::platform {

// Gives the tools plain functions over the virtual methods of TCanvas, mostly passing the call
// straight on. ImageToMetafile does its own work instead, painting one cairo surface onto another.
TTextSize TextSizeOfString(TCanvas& canvas, const std::u16string& text) { return canvas.TextExtent(text); }

bool CopyCanvasRectToBitmap(TCanvas& canvas, int32_t left, int32_t top, int32_t width, int32_t height,
                            TBitmap& bitmap) {
  // Width and height become exclusive right and bottom edges: left 5 and width 10 give right 15.
  return canvas.CopyRectToBitmap({left, top, left + width, top + height}, bitmap);
}

void DrawBitmapInRect(const TRect& rect, const TBitmap& bitmap, TCanvas& canvas) { canvas.DrawBitmap(rect, bitmap); }

std::unique_ptr<TMetafile> ImageToMetafile(const TImage& image) {
  auto metafile = std::make_unique<TMetafile>(image.Width(), image.Height());
  // Finishes any pending drawing on the picture before its surface is used as a source.
  cairo_surface_flush(image.Surface());
  cairo_t* cr = cairo_create(metafile->Surface());
  cairo_set_source_surface(cr, image.Surface(), 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  return metafile;
}

void PlayEnhMetaFile(TCanvas& canvas, const TMetafile& metafile, const TRect& rect) {
  canvas.PlayMetafile(metafile, rect);
}

// The capability asked for is ignored because both directions share one resolution.
int32_t GetDeviceCaps(const TCanvas& canvas, TDeviceCap /*cap*/) { return canvas.PixelsPerInch(); }

int32_t GetDeviceCaps(TDeviceCap /*cap*/) { return kScreenPixelsPerInch; }

}  // namespace qm::platform
