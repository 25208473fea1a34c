// The grid of 4 x 4-pixel blocks a word cloud packs its words on, and the
// search for a free place for the next word, spiralling out from the
// middle of the picture on rings of star points.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/services/star_point.h"
#include "platform/ui/graphics.h"

namespace qm::keywords {

inline constexpr int32_t kCloudBlockPixels = 4;

// Per block: 0 free, else the mark of the word covering it.
class TOccupiedBlocks {
public:
  // blocks_horiz x blocks_vert free blocks (sizes below 0 count as 0).
  void Resize(int32_t blocks_horiz, int32_t blocks_vert);
  void Clear();
  int32_t BlocksHoriz() const { return fHoriz; }
  int32_t BlocksVert() const { return fVert; }
  bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < fHoriz && y < fVert; }
  // 0 for a block outside the grid.
  int32_t At(int32_t x, int32_t y) const;
  // Marks every block from (left, top) to (right, bottom), bounds included.
  void Mark(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t mark);
  // The blocks, bounds included, of the rectangle of blocks marked like
  // (x, y): along its row while the mark holds, then up and down while
  // both end columns keep it.
  platform::TRect ExtentOfMarkAt(int32_t x, int32_t y) const;

private:
  int32_t fHoriz = 0;
  int32_t fVert = 0;
  std::vector<int32_t> fMarks;  // column by column
};

// Finds the place nearest midblock for text of width x height pixels,
// marks its blocks with mark and gives its rectangle in pixels. Half-sizes
// in blocks are ceil(pixels / 8), one more each when a shape is drawn
// behind the word; a place keeps 3 blocks from every edge. False, with
// nothing marked, when no ring of candidates has room.
bool FindPlaceForText(TOccupiedBlocks& occupied, platform::TIntPoint midblock, int32_t width, int32_t height,
                      bool with_shape, int32_t mark, platform::TRect& place);

}  // namespace qm::keywords
