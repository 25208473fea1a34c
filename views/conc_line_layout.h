// Where the chunks of a concordance line go in a cell: the search word and
// what follows it run on from the cell's centre in the reading direction
// and wrap downwards; what precedes it runs back from the centre and wraps
// upwards. Widths come from the chunks, so the layout is pure arithmetic.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/graphics.h"
#include "views/word_chunks.h"

namespace qm::views {

// Pixels kept clear at each side of the cell while a line is drawn, and
// between wrapped lines (in the fit test).
inline constexpr int32_t kConcLineMargin = 2;
inline constexpr int32_t kConcLineSpacing = 2;
// How many lines a measured cell may grow by above and below.
inline constexpr int32_t kMaxMeasuredGrowth = 8;

struct TConcLineGeometry {
  platform::TRect rect;
  int32_t x0 = 0;  // where the search word starts
  int32_t y0 = 0;  // top of the search word's line
  int32_t line_height = 0;
  int32_t gap = 1;  // after every chunk
  int32_t direction = kLeftToRight;
  bool just_measuring = false;
};

// One drawn line: row 0 holds the search word, rows below are positive,
// rows above negative. The search word's line is two rows 0: what runs on
// from the centre (forward) and what runs back to it. chunks are in
// reading order, odd-direction runs already reversed.
struct TConcLineRow {
  int32_t row = 0;
  bool forward = true;
  bool coloured = false;
  std::vector<int32_t> chunks;
};

struct TConcLineLayout {
  std::vector<TConcLineRow> rows;  // forward rows downwards, then backward rows upwards
  bool text_fits_within_Rect = true;
  platform::TRect rect;  // grown by the lines measuring added
};

// Lays out chunks around search_chunk (nothing when it is negative).
TConcLineLayout LayOutConcLine(const TWordChunkList& chunks, int32_t search_chunk, const TConcLineGeometry& g);

}  // namespace qm::views
