// Colours the plot tests paint with: a tick for one hit, the colour of
// several hits in one place, and the frame.
#pragma once

#include "platform/ui/graphics.h"

namespace qm::views::testing {

inline constexpr platform::TColor kTick = 0x800000;
inline constexpr platform::TColor kSeveralHits = 0x00A000;
inline constexpr platform::TColor kFrame = 0x000000;

}  // namespace qm::views::testing
