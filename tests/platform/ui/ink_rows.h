// Where a picture shows rows of text inside a box: the tests of aligned
// text find each row's first and last inked column.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/ui/bitmap.h"
#include "platform/ui/graphics.h"

namespace qm::platform::testing {

struct TInkRow {
  int32_t left, right;
  // The first and the last pixel row of the run.
  int32_t top = 0, bottom = 0;
};

// Each run of pixel rows of box with ink (pixels not of the background),
// as the columns and rows its ink spans.
inline std::vector<TInkRow> InkRows(const TBitmap& picture, const TRect& box, TColor background) {
  std::vector<TInkRow> rows;
  bool in_row = false;
  for (int32_t y = std::max(0, box.Top); y < std::min(box.Bottom, picture.Height()); ++y) {
    int32_t left = box.Right, right = -1;
    for (int32_t x = std::max(0, box.Left); x < std::min(box.Right, picture.Width()); ++x)
      if (picture.Pixel(x, y) != background) left = std::min(left, x), right = std::max(right, x);
    if (right < 0) {
      in_row = false;
      continue;
    }
    if (!in_row) rows.push_back({left, right, y, y});
    rows.back() = {std::min(rows.back().left, left), std::max(rows.back().right, right), rows.back().top, y};
    in_row = true;
  }
  return rows;
}

}  // namespace qm::platform::testing
