// Releasing the font caches at exit.
#include "platform/ui/font_caches.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <cstdlib>

namespace qm::platform {
namespace {

void ReleaseFontCaches() {
  pango_cairo_font_map_set_default(nullptr);
  FcFini();
}

}  // namespace

void ReleaseFontCachesAtExit() {
  static const bool registered = std::atexit(ReleaseFontCaches) == 0;
  (void)registered;
}

}  // namespace qm::platform
