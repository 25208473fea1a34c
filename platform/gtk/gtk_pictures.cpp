// Recordings drawn into the desktop's images.
#include "platform/gtk/gtk_pictures.h"

#include <gdk/gdk.h>

namespace qm::platform::gtk {

// Replays a recording onto an image surface of its own size, over white or nothing, then copies
// the pixels into a new pixbuf, so the surface can go before the function returns.
GdkPixbuf* PixbufOfPicture(const TMetafile& picture, TPictureGround ground) {
  if (picture.Width() <= 0 || picture.Height() <= 0) return nullptr;
  const bool clear = ground == TPictureGround::Clear;
  cairo_surface_t* drawn =
      cairo_image_surface_create(clear ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, picture.Width(), picture.Height());
  cairo_t* cr = cairo_create(drawn);
  if (!clear) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  }
  cairo_surface_flush(picture.Surface());
  cairo_set_source_surface(cr, picture.Surface(), 0, 0);
  cairo_paint(cr);
  // Cairo's errors stick to the context, so one check after the last paint covers the earlier
  // calls on it too.
  const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  GdkPixbuf* image = ok ? gdk_pixbuf_get_from_surface(drawn, 0, 0, picture.Width(), picture.Height()) : nullptr;
  cairo_surface_destroy(drawn);
  return image;
}

}  // namespace qm::platform::gtk
