// Placing a window inside the room on the screen.
#include "views/place_in_work_area.h"

#include <algorithm>

namespace qm::views {

namespace {

// A side of at least wanted and needed, at most room (and at least 1),
// and where it starts: from start, pulled in between low and low + room.
struct TSpan {
  int32_t start;
  int32_t size;
};

TSpan SpanInRoom(int32_t start, int32_t wanted, int32_t needed, int32_t low, int32_t room) {
  const int32_t size = std::max(1, std::min(std::max(wanted, needed), room));
  // room - size is not negative and low + (room - size) lies inside the room.
  return {std::clamp(start, low, low + std::max(0, room - size)), size};
}

}  // namespace

platform::TRect PlaceInWorkArea(const platform::TRect& place, const platform::TRect& room,
                                const platform::TTextSize& minimum) {
  const TSpan across = SpanInRoom(place.Left, place.Width(), minimum.cx, room.Left, room.Width());
  const TSpan down = SpanInRoom(place.Top, place.Height(), minimum.cy, room.Top, room.Height());
  return {across.start, down.start, across.start + across.size, down.start + down.size};
}

}  // namespace qm::views
