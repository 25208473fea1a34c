// The colours of the desktop's scheme that a TColor may name instead of a
// colour of its own (0xFF0000nn), and their values when drawn.
#pragma once

#include "platform/ui/graphics.h"

namespace qm::platform {

inline constexpr TColor clWindow = 0xFF000005;
inline constexpr TColor clWindowText = 0xFF000008;
inline constexpr TColor clHighlight = 0xFF00000D;
inline constexpr TColor clHighlightText = 0xFF00000E;
inline constexpr TColor clBtnFace = 0xFF00000F;
// The text of what takes no input (a disabled button's caption).
inline constexpr TColor clGrayText = 0xFF000011;
// No colour at all (a background that lets what is beneath show).
inline constexpr TColor clNone = 0x1FFFFFFF;

// The 0x00BBGGRR value to draw colour with: itself, or the scheme's
// colour it names (black for clWindowText and for any other number).
TColor ColorToRGB(TColor colour);

}  // namespace qm::platform
