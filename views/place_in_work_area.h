// Where a window goes to be seen whole: its size cut to the room there is
// (but not below what its controls need, where there is room for that)
// and its place moved just far enough to stand inside.
#pragma once

#include <cstdint>

#include "platform/ui/graphics.h"

namespace qm::views {

// place: the window's bounds; room: where those bounds may stand (the work
// area, less the desktop's frame around the window); minimum: the size its
// controls need. Sizes below 1 count as 1.
platform::TRect PlaceInWorkArea(const platform::TRect& place, const platform::TRect& room,
                                const platform::TTextSize& minimum);

}  // namespace qm::views
