// Candidate places round a centre, alternating between two radii, where a
// word cloud tries to put its next word.
#pragma once

#include <cstdint>

namespace qm::platform {

struct TIntPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const TIntPoint&) const = default;
};

// Point i of n round centre: angle i x 360 / n degrees, radius as given
// for even i and 6/5 of it for odd i; x = centre.x + round(sin(angle) r),
// y = centre.y + round(cos(angle) r). With n below 1 the angle is 0.
void StarPointOnCircle(int32_t i, int32_t n, int32_t radius, TIntPoint& point, TIntPoint centre);

}  // namespace qm::platform
