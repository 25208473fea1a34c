// Reading the font configuration once, on the caller's thread (see
// font_configuration.h).
#include "platform/ui/font_configuration.h"

#include <fontconfig/fontconfig.h>

namespace qm::platform {

void ReadFontConfiguration() {
  // Once read, the configuration is what Pango's own reading finds, and
  // it reads nothing more.
  static const bool read = FcInit() == FcTrue;
  (void)read;
}

}  // namespace qm::platform
