// TGvBitmap: a block of pixels in memory, the form in which a grid cell's
// picture is drawn, stretched into its box and written out as a JPEG.
// Colours are red, green and blue with red in the low byte, as the grid's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qm::gridxls {

class TGvBitmap {
 public:
  TGvBitmap() = default;
  // New pixels are white; a size below 0 counts as 0.
  TGvBitmap(int32_t Width, int32_t Height) { SetSize(Width, Height); }
  void SetSize(int32_t Width, int32_t Height);
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  bool Empty() const { return FPixels.empty(); }

  // Both raise std::out_of_range outside the bitmap.
  uint32_t Pixel(int32_t X, int32_t Y) const;
  void SetPixel(int32_t X, int32_t Y, uint32_t Colour);

  // Source drawn over the whole of this bitmap, stretched or shrunk to
  // its size; each pixel takes the source pixel nearest its centre.
  void StretchDraw(const TGvBitmap& Source);

  bool operator==(const TGvBitmap&) const = default;

 private:
  std::size_t IndexOf(int32_t X, int32_t Y) const;

  int32_t FWidth = 0;
  int32_t FHeight = 0;
  std::vector<uint32_t> FPixels;
};

}  // namespace qm::gridxls
