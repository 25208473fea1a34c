// Colours of headings and display records: 0x00BBGGRR values, the fixed
// stand-ins for the desktop's window colours, and the rule that keeps a
// column's text readable on its background.
#pragma once

#include <cstdint>

namespace qm::datamodel {

using TColor = int32_t;

inline constexpr TColor SystemWindowTextColour = 0x000000;
inline constexpr TColor SystemWindowColour = 0xFFFFFF;
inline constexpr TColor SystemButtonFaceColour = 0xF0F0F0;

// When text and background are the same colour, the text becomes black on a
// light background and white on a dark one; otherwise nothing changes.
void ForceColoursToDiffer(TColor& text, TColor& background);

}  // namespace qm::datamodel
