// Where a grid's lanes lie along one axis, and how far it scrolls.
#include "platform/window/grid_axis.h"

#include <algorithm>

namespace qm::platform {

// Turns lane sizes into positions and scroll limits. InView lays lanes out forward from 0, so the
// last may be cut off by the extent, while FirstShowing walks backward from a lane until the room
// is used up. Held relies on that walk, through LastFirst, to limit scrolling.
std::vector<TLaneInView> TGridAxis::InView(int32_t first) const {
  std::vector<TLaneInView> lanes;
  int32_t start = 0;
  const auto add = [&](int32_t lane) {
    lanes.push_back({lane, start, SizeOf(lane)});
    start += SizeOf(lane) + LineWidth;
  };
  for (int32_t lane = 0; lane < Fixed && start < Extent; ++lane) add(lane);
  for (int32_t lane = first; lane < Count && start < Extent; ++lane) add(lane);
  return lanes;
}

int32_t TGridAxis::ScrollableRoom() const {
  int32_t used = 0;
  for (int32_t lane = 0; lane < Fixed; ++lane) used += SizeOf(lane) + LineWidth;
  return Extent - used;
}

int32_t TGridAxis::WhollyVisible(int32_t first) const {
  const int32_t room = ScrollableRoom();
  int32_t visible = 0;
  int32_t used = 0;
  for (int32_t lane = first; lane < Count; ++lane) {
    used += SizeOf(lane);
    // Tested before the lane's line is added: a lane fits even if its line does not.
    if (used > room) break;
    used += LineWidth;
    ++visible;
  }
  return first < Count && visible == 0 ? 1 : visible;
}

int32_t TGridAxis::FirstShowing(int32_t lane) const {
  // No lane comes before the first scrollable one: no size is read.
  if (lane <= Fixed) return lane;
  const int32_t room = ScrollableRoom();
  int32_t first = lane;
  int32_t used = SizeOf(lane);
  // With one fixed lane, sizes of 20, lines of 1 and extent 100, room is 79: from lane 9, used
  // grows 20, 41, 62, and 83 is too much, giving 7.
  while (first - 1 >= Fixed && used + LineWidth + SizeOf(first - 1) <= room) {
    --first;
    used += LineWidth + SizeOf(first);
  }
  return first;
}

int32_t TGridAxis::Held(int32_t first) const {
  return first <= Fixed ? Fixed : std::clamp(first, Fixed, std::max(Fixed, LastFirst()));
}

}  // namespace qm::platform
