// A grid picture's pixels: sizing, single pixels and stretching.
#include "gridxls/gv_bitmap.h"

#include <algorithm>
#include <stdexcept>

namespace qm::gridxls {

namespace {

// Keeps a picture as one run of pixels, row after row from the top. SetSize discards the old
// contents, and the pixel methods and StretchDraw reach the pixels through IndexOf, which checks
// the bounds.
constexpr uint32_t kBitmapWhite = 0xFFFFFF;

}  // namespace

void TGvBitmap::SetSize(int32_t Width, int32_t Height) {
  FWidth = std::max(Width, 0);
  FHeight = std::max(Height, 0);
  // One zero side clears both, so an empty bitmap always reads 0 x 0.
  if (FWidth == 0 || FHeight == 0) FWidth = FHeight = 0;
  FPixels.assign(static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight), kBitmapWhite);
}

std::size_t TGvBitmap::IndexOf(int32_t X, int32_t Y) const {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) throw std::out_of_range("pixel outside the bitmap");
  return static_cast<std::size_t>(Y) * static_cast<std::size_t>(FWidth) + static_cast<std::size_t>(X);
}

uint32_t TGvBitmap::Pixel(int32_t X, int32_t Y) const { return FPixels[IndexOf(X, Y)]; }

void TGvBitmap::SetPixel(int32_t X, int32_t Y, uint32_t Colour) { FPixels[IndexOf(X, Y)] = Colour & 0xFFFFFF; }

void TGvBitmap::StretchDraw(const TGvBitmap& Source) {
  // Leaves this bitmap unchanged; a source size of 0 would otherwise give index -1.
  if (Source.Empty()) return;
  // Shrinking 4 pixels to 2 takes source pixels 1 (4 / 4) and 3 (12 / 4).
  const auto nearest = [](int32_t to, int32_t toSize, int32_t fromSize) {
    // The centre of pixel `to`, in the source's pixels.
    const int64_t scaled = (2 * int64_t{to} + 1) * fromSize / (2 * int64_t{toSize});
    return static_cast<int32_t>(std::min<int64_t>(scaled, fromSize - 1));
  };
  for (int32_t y = 0; y < FHeight; ++y) {
    const int32_t sy = nearest(y, FHeight, Source.FHeight);
    for (int32_t x = 0; x < FWidth; ++x)
      FPixels[IndexOf(x, y)] = Source.FPixels[Source.IndexOf(nearest(x, FWidth, Source.FWidth), sy)];
  }
}

}  // namespace qm::gridxls
