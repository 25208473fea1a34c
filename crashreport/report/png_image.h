// The pictures the screenshot code passes around: a full-colour picture of
// 8-bit red, green and blue samples, and its 256-colour indexed form, the
// only form the PNG writer takes. Rows run from the top of the picture to
// the bottom in both.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace qm::crashreport {

struct TRgbColor {
  uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const TRgbColor&, const TRgbColor&) = default;
};

struct TRgbImage {
  uint32_t width = 0, height = 0;
  std::vector<TRgbColor> pixels;  // width x height, row after row

  TRgbImage() = default;
  TRgbImage(uint32_t w, uint32_t h) : width(w), height(h), pixels(std::size_t(w) * h) {}
  TRgbColor& At(uint32_t x, uint32_t y) { return pixels[std::size_t(y) * width + x]; }
  const TRgbColor& At(uint32_t x, uint32_t y) const { return pixels[std::size_t(y) * width + x]; }
};

// Always 256 entries; the ones no colour needs stay black.
using TColorTable = std::array<TRgbColor, 256>;

struct TIndexedImage {
  uint32_t width = 0, height = 0;
  TColorTable palette{};
  std::vector<uint8_t> indices;  // width x height, row after row
};

}  // namespace qm::crashreport
