// Screen points and grid cell rectangles.
#pragma once

#include <cstdint>

namespace qm::datamodel {

struct TPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const TPoint&) const = default;
};

// A block of grid cells, inclusive on all sides.
struct TGridRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
};

}  // namespace qm::datamodel
