// The PNG writer read back by an independent reader: chunk order and CRCs,
// header fields, the palette, IDAT cutting and the rows themselves.
#include "crashreport/report/png_writer.h"

#include <gtest/gtest.h>

#include <random>

#include "crashreport/report/png_crc.h"
#include "png_test_decoder.h"

namespace qm::crashreport {
namespace {

using testing::DecodePng;
using testing::TDecodedPng;

// Builds indexed pictures, writes them to a memory stream and reads the bytes back with the tests'
// own decoder, so that a mistake in the writer is not mirrored by the reader. PatternImage gives
// each palette entry a distinct colour and fills the indices by a formula, which lets the tests
// predict what any position holds. Pictures the writer must refuse are built by hand and go to
// WritePng directly.
TIndexedImage PatternImage(uint32_t width, uint32_t height) {
  TIndexedImage image;
  image.width = width;
  image.height = height;
  for (int i = 0; i < 256; ++i)
    image.palette[i] = TRgbColor{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7)};
  image.indices.resize(std::size_t(width) * height);
  for (std::size_t i = 0; i < image.indices.size(); ++i)
    image.indices[i] = uint8_t(i * 31 / 7);
  return image;
}

TDecodedPng WriteAndDecode(const TIndexedImage& image) {
  platform::TMemoryStream stream;
  WritePng(stream, image);
  return DecodePng(stream.Bytes());
}

TEST(PngCrc, MatchesTheStandardValueOfAnEmptyEndChunk) {
  const uint8_t type[] = {'I', 'E', 'N', 'D'};
  EXPECT_EQ(PngCrc(type, 4), 0xAE426082u);
}

TEST(PngWriter, WritesSignatureHeaderPaletteDataAndEndWithValidChecksums) {
  // 1001 is 0x03E9, so the width fills two bytes and a wrong byte order would show in the header.
  const TIndexedImage image = PatternImage(1001, 3);
  const TDecodedPng png = WriteAndDecode(image);
  ASSERT_TRUE(png.signatureOk);
  ASSERT_GE(png.chunks.size(), 4u);
  EXPECT_EQ(png.chunks.front().type, "IHDR");
  EXPECT_EQ(png.chunks[1].type, "PLTE");
  EXPECT_EQ(png.chunks.back().type, "IEND");
  EXPECT_TRUE(png.chunks.back().data.empty());
  EXPECT_EQ(png.chunks.back().storedCrc, 0xAE426082u);
  for (const auto& chunk : png.chunks)
    EXPECT_EQ(chunk.storedCrc, chunk.computedCrc) << chunk.type;

  // Width and height take four bytes each, then come bit depth 8, colour type 3 (palette) and
  // zeros for compression, filter and interlace.
  const std::vector<uint8_t> expectedHeader = {0, 0, 0x03, 0xE9, 0, 0, 0, 3, 8, 3, 0, 0, 0};
  EXPECT_EQ(png.chunks[0].data, expectedHeader);
  ASSERT_EQ(png.chunks[1].data.size(), 768u);
  EXPECT_EQ(png.chunks[1].data[3 * 200], 200);
  // Entry 200 starts at byte 600; its green is 255 - 200 = 55.
  EXPECT_EQ(png.chunks[1].data[3 * 200 + 1], 55);
}

TEST(PngWriter, RowsStartWithFilterNoneAndHoldTheIndicesTopRowFirst) {
  const TIndexedImage image = PatternImage(5, 4);
  const TDecodedPng png = WriteAndDecode(image);
  ASSERT_TRUE(png.inflated);
  for (uint32_t row = 0; row < 4; ++row) {
    // A row takes 6 bytes, the filter byte and 5 indices, while the source rows are 5 apart.
    EXPECT_EQ(png.rows[row * 6], 0);
    for (uint32_t x = 0; x < 5; ++x)
      EXPECT_EQ(png.rows[row * 6 + 1 + x], image.indices[row * 5 + x]);
  }
}

TEST(PngWriter, CutsLargeCompressedDataIntoFullChunksAndAShorterLastOne) {
  TIndexedImage image = PatternImage(800, 800);
  // Random indices hardly compress, so 640,000 of them still fill several chunks; the fixed seed
  // keeps the data the same on each run.
  std::mt19937 random(7);
  for (auto& index : image.indices)
    index = uint8_t(random());
  const TDecodedPng png = WriteAndDecode(image);
  ASSERT_TRUE(png.inflated);
  std::vector<std::size_t> sizes;
  for (const auto& chunk : png.chunks)
    if (chunk.type == "IDAT")
      sizes.push_back(chunk.data.size());
  ASSERT_GE(sizes.size(), 3u);
  for (std::size_t i = 0; i + 1 < sizes.size(); ++i)
    EXPECT_EQ(sizes[i], kIdatChunkSize);
  EXPECT_LT(sizes.back(), kIdatChunkSize);
  EXPECT_GT(sizes.back(), 0u);
}

TEST(PngWriter, RefusesPicturesItCannotEncode) {
  struct TCase {
    const char* name;
    uint32_t width, height;
    std::size_t indexCount;
  };
  // The zero-sized cases have a matching index count of 0, so only the dimension can cause the
  // refusal. The others miss 3 x 3 = 9 by one on either side.
  const TCase cases[] = {
      {"no width", 0, 3, 0},
      {"no height", 3, 0, 0},
      {"too few indices", 3, 3, 8},
      {"too many indices", 3, 3, 10},
  };
  for (const TCase& c : cases) {
    TIndexedImage image;
    image.width = c.width;
    image.height = c.height;
    image.indices.resize(c.indexCount);
    platform::TMemoryStream stream;
    EXPECT_THROW(WritePng(stream, image), EPngError) << c.name;
  }
}

}  // namespace
}  // namespace qm::crashreport
