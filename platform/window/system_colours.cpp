// A light scheme, the same on every machine so that pictures of windows
// compare equal.
#include "platform/window/system_colours.h"

namespace qm::platform {

TColor ColorToRGB(TColor colour) {
  if ((colour & 0xFFFFFF00) != 0xFF000000) return colour & 0xFFFFFF;
  switch (colour) {
    case clWindow: return 0xFFFFFF;
    case clHighlight: return 0xD77800;
    case clHighlightText: return 0xFFFFFF;
    case clBtnFace: return 0xF0F0F0;
    case clGrayText: return 0x6D6D6D;
    default: return clBlack;
  }
}

}  // namespace qm::platform
