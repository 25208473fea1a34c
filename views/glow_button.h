// TGlowButton: a tool-bar button that shows a picture from the tool's image
// list in place of its caption (which stays its name for the keyboard and
// for scripts; its hint says what it does).
#pragma once

#include <cstdint>

#include "platform/window/button.h"
#include "views/image_list.h"

namespace qm::views {

class TGlowButton : public platform::TButton {
public:
  // The tool's pictures (not owned) and the number of this button's; with
  // no list, or a number the list does not hold, the caption shows.
  const TImageList* Images = nullptr;
  int32_t ImageIndex = -1;

  const platform::TMetafile* Glyph() const override {
    return Images == nullptr ? nullptr : Images->Picture(ImageIndex);
  }
};

}  // namespace qm::views
