// Where a picture shows one colour: the box round those pixels and how
// many there are. The tests of highlighted and selected text find a word
// by the colour drawn behind it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/ui/bitmap.h"

namespace qm::platform::testing {

struct TColourBox {
  int32_t left = 1 << 20, top = -1, right = -1, bottom = -1;
  int32_t pixels = 0;
  bool Found() const { return top >= 0; }
};

inline TColourBox BoxOfColour(const TBitmap& picture, TColor colour) {
  TColourBox box;
  for (int32_t y = 0; y < picture.Height(); ++y)
    for (int32_t x = 0; x < picture.Width(); ++x) {
      if (picture.Pixel(x, y) != colour) continue;
      if (box.top < 0) box.top = y;
      box.bottom = y;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      ++box.pixels;
    }
  return box;
}

}  // namespace qm::platform::testing
