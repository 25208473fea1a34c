// The program's recordings as the desktop's images: what the clipboard
// offers other programs, and the pictures on buttons.
#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>

#include "platform/ui/metafile.h"

namespace qm::platform::gtk {

// What shows where the recording draws nothing: white, for an image on its
// own, or the widget behind it, for a picture on a button.
enum class TPictureGround : uint8_t { White, Clear };

// The recording drawn at its own size; nullptr when it has no area or
// cannot be drawn. The caller owns the result.
GdkPixbuf* PixbufOfPicture(const TMetafile& picture, TPictureGround ground = TPictureGround::White);

}  // namespace qm::platform::gtk
