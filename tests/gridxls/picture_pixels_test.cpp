// Pictures as pixels: PNG, JPEG and device-independent bitmaps decoded to
// the colours they show, bitmaps stretched, and bitmaps saved as JPEG
// pictures that decode to the same picture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gridxls/biff_fields.h"
#include "gridxls/gv_cell_graphic.h"
#include "gridxls/jpeg_encoder.h"
#include "gridxls/picture_decoders.h"
#include "gx_test_support.h"
#include "picture_test_files.h"
#include "platform/ui/bitmap.h"

namespace qm::gridxls {
namespace {

using test::MessageOf;
using test::TBytes;

// Colours hold red in the lowest byte, then green, then blue, the reverse of the byte order in a
// stored bitmap row.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

// A 40-byte bitmap header, its colour table (blue, green, red, 0 each) and
// its rows as stored.
TBytes Dib(int32_t Width, int32_t Height, uint16_t Bits, uint32_t Compression, const TBytes& Table,
           const TBytes& Rows) {
  TBytes out(40, 0);
  SetCardinal(out, 0, 40);
  SetCardinal(out, 4, static_cast<uint32_t>(Width));
  // A negative height marks rows stored top first; the cast keeps its bits, so -2 is written as
  // 0xFFFFFFFE.
  SetCardinal(out, 8, static_cast<uint32_t>(Height));
  SetWord(out, 12, 1);
  SetWord(out, 14, Bits);
  SetCardinal(out, 16, Compression);
  SetCardinal(out, 32, static_cast<uint32_t>(Table.size() / 4));
  out.insert(out.end(), Table.begin(), Table.end());
  // Rows go in unchecked, so the caller pads each to a multiple of four bytes: three 8-bit pixels
  // need a fourth byte.
  out.insert(out.end(), Rows.begin(), Rows.end());
  return out;
}

std::vector<uint32_t> PixelsOf(const platform::TBitmap& Bitmap) {
  std::vector<uint32_t> pixels;
  for (int32_t y = 0; y < Bitmap.Height(); ++y)
    for (int32_t x = 0; x < Bitmap.Width(); ++x) pixels.push_back(Bitmap.Pixel(x, y));
  return pixels;
}

// The inverse of PixelsOf. Pixels must hold at least Width * Height colours, since the index is
// not checked; in a 1x2 bitmap colour 1 lands at x 0, y 1.
platform::TBitmap BitmapOf(int32_t Width, int32_t Height, const std::vector<uint32_t>& Pixels) {
  platform::TBitmap bitmap;
  bitmap.SetSize(Width, Height);
  for (int32_t i = 0; i < Width * Height; ++i)
    bitmap.SetPixel(i % Width, i / Width, Pixels[static_cast<std::size_t>(i)]);
  return bitmap;
}

TEST(PicturePixelsTest, BitmapsDecodeToTheColoursTheyShowRowsInTheirOrder) {
  // Entry 0 is red, entry 1 blue. Packed pixels start at the high bits: 0x80 in the 1-bit case
  // reads 1, 0, hence blue, red, and 0x10 0x10 in the 4-bit case reads 1, 0, 1 with the last
  // half-byte as padding. The 16-bit 0x7C00 has all five red bits set and must widen to 0xFF.
  const TBytes redBlue = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00};
  const struct {
    const char* name;
    TBytes dib;
    int32_t width;
    std::vector<uint32_t> pixels;  // top row first
  } cases[] = {
      // Stored bottom row first: the bottom row is blue, red.
      {"1 bit", Dib(2, 2, 1, 0, redBlue, {0x80, 0, 0, 0, 0x40, 0, 0, 0}), 2, {kRed, kBlue, kBlue, kRed}},
      {"8 bits, an index beyond the table black", Dib(3, 1, 8, 0, redBlue, {1, 0, 5, 0}), 3, {kBlue, kRed, kBlack}},
      {"4 bits", Dib(3, 1, 4, 0, redBlue, {0x10, 0x10, 0, 0}), 3, {kBlue, kRed, kBlue}},
      {"24 bits top down", Dib(1, -2, 24, 0, {}, {0x00, 0xFF, 0x00, 0, 0xFF, 0xFF, 0xFF, 0}), 1, {kGreen, kWhite}},
      {"16 bits", Dib(1, 1, 16, 0, {}, {0x00, 0x7C, 0, 0}), 1, {kRed}},
      {"32 bits", Dib(2, 1, 32, 0, {}, {0xFF, 0, 0, 0, 0, 0, 0xFF, 0}), 2, {kBlue, kRed}},
  };
  for (const auto& c : cases) {
    const platform::TBitmap bitmap = DibPixels(c.dib);
    // The flat colour list cannot tell 3x1 from 1x3, so the width is checked apart.
    EXPECT_EQ(bitmap.Width(), c.width) << c.name;
    EXPECT_EQ(PixelsOf(bitmap), c.pixels) << c.name;
  }
  // Compression 1 is run-length coding, and these bytes are a complete run of two pixels plus an
  // end mark: even well-formed compressed rows must be refused.
  EXPECT_EQ(MessageOf([&] {
              DibPixels(Dib(2, 1, 8, 1, redBlue, {2, 0, 0, 1}));
            }),
            u"The picture is a damaged bitmap: its compressed pixels cannot be drawn");
}

TEST(PicturePixelsTest, PngAndJpegPicturesDecodeAtFullSize) {
  const platform::TBitmap png = PngPixels(test::kPng3x2);
  EXPECT_EQ(PixelsOf(png), std::vector<uint32_t>(6, kRed));
  const platform::TBitmap jpeg = JpegPixels(test::kJpeg5x4);
  EXPECT_EQ(jpeg.Width(), 5);
  EXPECT_EQ(jpeg.Height(), 4);
  // Only the first 200 bytes are decoded; comparing 32 characters leaves the rest of the message
  // open.
  EXPECT_EQ(MessageOf([] { JpegPixels(TBytes(test::kJpeg5x4.begin(), test::kJpeg5x4.begin() + 200)); }).substr(0, 32),
            u"The picture is a damaged JPEG pi");
}

TEST(PicturePixelsTest, ABitmapSavedAsJpegDecodesToAboutTheSameColours) {
  platform::TBitmap halves;
  halves.SetSize(16, 8);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 16; ++x) halves.SetPixel(x, y, x < 8 ? kRed : kBlue);
  const std::vector<uint8_t> jpeg = JpegFromBitmap(halves);
  const platform::TBitmap back = JpegPixels(jpeg);
  ASSERT_EQ(back.Width(), 16);
  ASSERT_EQ(back.Height(), 8);
  // JPEG is lossy, so each channel may drift by up to 40: a red of 215 still passes for 255, 214
  // does not. The casts to int keep the difference from wrapping below zero.
  const auto near = [](uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
      if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > 40) return false;
    return true;
  };
  // Columns 2 and 13 lie well away from the colour edge at column 8, where JPEG blurs most.
  EXPECT_TRUE(near(back.Pixel(2, 4), kRed)) << std::hex << back.Pixel(2, 4);
  EXPECT_TRUE(near(back.Pixel(13, 4), kBlue)) << std::hex << back.Pixel(13, 4);
  EXPECT_EQ(MessageOf([] { JpegFromBitmap(platform::TBitmap()); }),
            u"An empty bitmap cannot be saved as a JPEG picture");
}

TEST(PicturePixelsTest, StretchingTakesTheSourcePixelNearestEachCentre) {
  // Target pixel x reads source column floor((x + 0.5) * source width / target width). From 4 to 2
  // columns the centres fall at 1.0 and 3.0, hence green and white: a centre on a border takes the
  // later pixel. From 2 to 3 rows they fall at 0.33, 1.0 and 1.67, hence rows 0, 1, 1.
  const struct {
    platform::TBitmap source;
    int32_t width;
    int32_t height;
    std::vector<uint32_t> pixels;
  } cases[] = {
      {BitmapOf(2, 1, {kRed, kBlue}), 4, 2, {kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue}},
      {BitmapOf(4, 1, {kRed, kGreen, kBlue, kWhite}), 2, 1, {kGreen, kWhite}},
      {BitmapOf(1, 2, {kRed, kBlue}), 1, 3, {kRed, kBlue, kBlue}},
  };
  for (const auto& c : cases) {
    platform::TBitmap target;
    target.SetSize(c.width, c.height);
    StretchDraw(target, c.source);
    EXPECT_EQ(PixelsOf(target), c.pixels) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace qm::gridxls
