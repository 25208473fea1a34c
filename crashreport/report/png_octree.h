// Colour reduction for the screenshot: an octree quantiser that finds at
// most 256 representative colours of a picture, and the mapping of every
// pixel to the nearest of them.
//
// Each pixel walks down the tree one bit of each component per level (bit 7
// at the root); leaves sit at level 8 and hold single colours until the tree
// is reduced. Whenever there are more than 256 leaves, the most recently
// created node of the deepest level that still has reducible nodes absorbs
// its children. The tree never holds more than 257 leaves, so memory does
// not grow with the number of colours in the picture.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "crashreport/report/png_image.h"

namespace qm::crashreport {

class TOctreeQuantizer {
public:
  static constexpr int kLeafLevel = 8;
  static constexpr uint32_t kMaxColors = 256;

  TOctreeQuantizer();
  ~TOctreeQuantizer();
  TOctreeQuantizer(const TOctreeQuantizer&) = delete;
  TOctreeQuantizer& operator=(const TOctreeQuantizer&) = delete;

  // Adds one pixel, then reduces the tree while it has too many leaves.
  void AddColor(TRgbColor color);
  uint32_t LeafCount() const { return fLeafCount; }
  // The leaves' mean colours in depth-first order (children 0 to 7), the
  // rest of the table black.
  TColorTable ColorTable() const;

private:
  struct TOctreeNode;

  void InsertColor(std::unique_ptr<TOctreeNode>& node, TRgbColor color, int level);
  void MergeDeepestNode();
  static void CollectLeaves(const TOctreeNode& node, TColorTable& table, std::size_t& next);

  std::unique_ptr<TOctreeNode> fRoot;
  uint32_t fLeafCount = 0;
  // Reducible nodes per level 0 to 7; the back is the front of the list
  // (the node created last).
  std::array<std::vector<TOctreeNode*>, kLeafLevel> fReducible;
};

// The 256-entry colour table of a picture.
TColorTable BuildOctreePalette(const TRgbImage& image);

// The picture in 256 colours: the octree's table, each pixel mapped to the
// entry nearest in squared red, green and blue distance (the lowest index
// on a tie, so that a colour the table holds exactly maps to itself).
TIndexedImage ReduceTo256Colors(const TRgbImage& image);

}  // namespace qm::crashreport
