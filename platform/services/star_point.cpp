// Points on a star round a centre.
#include "platform/services/star_point.h"

#include <cmath>
#include <numbers>

namespace qm::platform {

void StarPointOnCircle(int32_t i, int32_t n, int32_t radius, TIntPoint& point, TIntPoint centre) {
  const double angle = n > 0 ? 2 * std::numbers::pi * i / n : 0;
  const double r = i % 2 == 0 ? radius : radius * 6.0 / 5.0;
  // Round half to even, as the drawing code rounds everywhere else.
  point.x = centre.x + static_cast<int32_t>(std::nearbyint(std::sin(angle) * r));
  point.y = centre.y + static_cast<int32_t>(std::nearbyint(std::cos(angle) * r));
}

}  // namespace qm::platform
