// Colour reduction: few colours survive exactly, many colours are merged
// from the deepest level up, and the table always has 256 entries.
#include "crashreport/report/png_octree.h"

#include <gtest/gtest.h>

#include <set>

namespace qm::crashreport {
namespace {

TRgbImage ImageOfColors(const std::vector<TRgbColor>& colors) {
  TRgbImage image(uint32_t(colors.size()), 1);
  image.pixels = colors;
  return image;
}

TEST(OctreePalette, FewColorsAppearOnceEachThenBlack) {
  const std::vector<TRgbColor> colors = {{255, 0, 0}, {0, 128, 0}, {255, 0, 0}, {10, 20, 30}, {0, 128, 0}};
  const TColorTable table = BuildOctreePalette(ImageOfColors(colors));
  const std::set<std::tuple<int, int, int>> expected = {{255, 0, 0}, {0, 128, 0}, {10, 20, 30}};
  std::set<std::tuple<int, int, int>> found;
  for (int i = 0; i < 3; ++i)
    found.insert({table[i].red, table[i].green, table[i].blue});
  EXPECT_EQ(found, expected);
  for (std::size_t i = 3; i < table.size(); ++i)
    EXPECT_EQ(table[i], TRgbColor{}) << i;
}

TEST(OctreePalette, LeavesComeInDepthFirstChildOrder) {
  // Child index at the root: red bit x 4 + green bit x 2 + blue bit.
  const std::vector<TRgbColor> colors = {{200, 0, 0}, {0, 0, 200}, {0, 200, 0}};
  const TColorTable table = BuildOctreePalette(ImageOfColors(colors));
  EXPECT_EQ(table[0], (TRgbColor{0, 0, 200}));
  EXPECT_EQ(table[1], (TRgbColor{0, 200, 0}));
  EXPECT_EQ(table[2], (TRgbColor{200, 0, 0}));
}

TEST(OctreePalette, ManyColorsAreReducedToAtMost256Leaves) {
  TOctreeQuantizer quantizer;
  for (int r = 0; r < 256; r += 5)
    for (int g = 0; g < 256; g += 5)
      for (int b = 0; b < 256; b += 51) {
        quantizer.AddColor(TRgbColor{uint8_t(r), uint8_t(g), uint8_t(b)});
        ASSERT_LE(quantizer.LeafCount(), TOctreeQuantizer::kMaxColors);
      }
  EXPECT_GT(quantizer.LeafCount(), 64u);
}

TEST(OctreePalette, TheLastCreatedDeepestNodeIsMergedFirst) {
  // 128 grey pairs differing in their lowest bit fill 256 leaves under 128
  // level-7 nodes. A 257th colour adds its own level-7 node; merging that
  // one (a single child) does not help, so the grey pair created last is
  // folded next.
  TOctreeQuantizer quantizer;
  for (int v = 0; v < 128; ++v) {
    quantizer.AddColor(TRgbColor{uint8_t(v * 2), uint8_t(v * 2), uint8_t(v * 2)});
    quantizer.AddColor(TRgbColor{uint8_t(v * 2 + 1), uint8_t(v * 2 + 1), uint8_t(v * 2 + 1)});
  }
  ASSERT_EQ(quantizer.LeafCount(), 256u);
  quantizer.AddColor(TRgbColor{255, 255, 0});
  EXPECT_EQ(quantizer.LeafCount(), 256u);
  const TColorTable table = quantizer.ColorTable();
  bool merged = false;
  for (const TRgbColor& c : table)
    merged = merged || c == TRgbColor{254, 254, 254};
  EXPECT_TRUE(merged);
  bool whiteKept = false;
  for (const TRgbColor& c : table)
    whiteKept = whiteKept || c == TRgbColor{255, 255, 255};
  EXPECT_FALSE(whiteKept);
}

TEST(ReduceTo256Colors, IsLosslessForFewColors) {
  TRgbImage image(17, 9);
  for (uint32_t y = 0; y < image.height; ++y)
    for (uint32_t x = 0; x < image.width; ++x)
      image.At(x, y) = TRgbColor{uint8_t(x * 15), uint8_t(y * 28), 0};
  const TIndexedImage reduced = ReduceTo256Colors(image);
  ASSERT_EQ(reduced.indices.size(), image.pixels.size());
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    EXPECT_EQ(reduced.palette[reduced.indices[i]], image.pixels[i]) << i;
}

TEST(ReduceTo256Colors, MapsBlackToItsOwnEntryBeforeTheBlackFillers) {
  const TRgbImage image = ImageOfColors({{200, 200, 200}, {0, 0, 0}, {0, 0, 0}});
  const TIndexedImage reduced = ReduceTo256Colors(image);
  EXPECT_EQ(reduced.indices[1], reduced.indices[2]);
  EXPECT_LT(reduced.indices[1], 2);
}

}  // namespace
}  // namespace qm::crashreport
