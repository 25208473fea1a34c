// A block of pixels held in memory, apart from any canvas: what is saved
// from under a highlight and drawn back later.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/graphics.h"

namespace qm::platform {

class TBitmap {
public:
  TBitmap() = default;
  // Width and height below 0 count as 0; new pixels are white.
  void SetSize(int32_t width, int32_t height);
  int32_t Width() const { return fWidth; }
  int32_t Height() const { return fHeight; }
  bool Empty() const { return fPixels.empty(); }

  // Both raise std::out_of_range outside the bitmap.
  TColor Pixel(int32_t x, int32_t y) const;
  void SetPixel(int32_t x, int32_t y, TColor colour);

  // Every pixel of colour from becomes colour to.
  void ReplaceColour(TColor from, TColor to);

private:
  std::size_t IndexOf(int32_t x, int32_t y) const;

  int32_t fWidth = 0;
  int32_t fHeight = 0;
  std::vector<TColor> fPixels;
};

}  // namespace qm::platform
