// TGridAxis: the columns or the rows of a grid seen along one axis: fixed
// lanes first, then scrollable ones from a first lane, each followed by a
// grid line, as far as the client extent reaches. The grid asks it where
// lanes lie, how many fit and how far it may scroll.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace qm::platform {

// A lane in view: its index and its place along the axis.
struct TLaneInView {
  int32_t Index;
  int32_t Start;
  int32_t Size;
};

struct TGridAxis {
  int32_t Fixed;
  int32_t Count;
  int32_t Extent;
  int32_t LineWidth;
  std::function<int32_t(int32_t)> SizeOf;

  // The fixed lanes, then first, first + 1... while they start inside the
  // extent.
  std::vector<TLaneInView> InView(int32_t first) const;
  // Scrollable lanes from first that lie wholly inside the extent; at
  // least 1 while first is a lane.
  int32_t WhollyVisible(int32_t first) const;
  // The smallest first lane that still shows lane whole (lane itself when
  // even it alone does not fit).
  int32_t FirstShowing(int32_t lane) const;
  // The last first lane worth scrolling to: it shows the last lane.
  int32_t LastFirst() const { return Count > Fixed ? FirstShowing(Count - 1) : Fixed; }
  // first held between the first scrollable lane and LastFirst(); the
  // lanes' sizes are read only when first lies past the first scrollable
  // lane.
  int32_t Held(int32_t first) const;

private:
  // Room left for scrollable lanes after the fixed ones.
  int32_t ScrollableRoom() const;
};

}  // namespace qm::platform
