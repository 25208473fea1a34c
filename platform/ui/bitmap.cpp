// Pixels in memory.
#include "platform/ui/bitmap.h"

#include <algorithm>
#include <stdexcept>

namespace qm::platform {

// Keeps the pixels row after row in one vector, which SetSize refills with white, dropping the old
// picture; single-pixel access goes through the range check in IndexOf.
void TBitmap::SetSize(int32_t width, int32_t height) {
  fWidth = std::max(width, 0);
  fHeight = std::max(height, 0);
  fPixels.assign(static_cast<std::size_t>(fWidth) * static_cast<std::size_t>(fHeight), clWhite);
}

TColor TBitmap::Pixel(int32_t x, int32_t y) const { return fPixels[IndexOf(x, y)]; }

void TBitmap::SetPixel(int32_t x, int32_t y, TColor colour) { fPixels[IndexOf(x, y)] = colour; }

void TBitmap::ReplaceColour(TColor from, TColor to) { std::replace(fPixels.begin(), fPixels.end(), from, to); }

// The range check comes first because a negative coordinate would turn huge in the unsigned
// arithmetic. In a bitmap 10 wide, (3, 2) is element 23.
std::size_t TBitmap::IndexOf(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= fWidth || y >= fHeight) throw std::out_of_range("pixel outside the bitmap");
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(fWidth) + static_cast<std::size_t>(x);
}

}  // namespace qm::platform
