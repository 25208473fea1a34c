// TGlowButton: a tool-bar button that shows a picture from the tool's image
// list above its caption and lights up under the mouse.
#pragma once

#include <cstdint>

#include "platform/window/button.h"

namespace qm::views {

class TGlowButton : public platform::TButton {
public:
  // The picture's number in the image list; -1 none.
  int32_t ImageIndex = -1;
};

}  // namespace qm::views
