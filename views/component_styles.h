// The look the user chose for the whole suite, as a style number, and
// the colours that belong to each style: forms, grids, list boxes and
// status bars take theirs from here. Styles 0 to 23 are looks; 24 and
// above mean no style.
#pragma once

#include <cstdint>

#include "platform/ui/graphics.h"

namespace qm::views {

using TGvStyle = uint8_t;
inline constexpr TGvStyle kNoComponentStyle = 24;

// The style forms and grids are to show.
TGvStyle CurrentComponentStyle();
// From the suite's 1-based style setting: setting - 1, 0 at the least.
void SetCurrentComponentStyleFromSetting(int32_t office_style_num);

platform::TColor StyleTextColour(TGvStyle style);
platform::TColor StyleGradientFromColour(TGvStyle style);
platform::TColor StyleGradientToColour(TGvStyle style);
platform::TColor StyleHeaderTextColour(TGvStyle style);
platform::TColor StyleHeaderColour(TGvStyle style);
platform::TColor StyleBackgroundColour(TGvStyle style);
platform::TColor StyleSelectionTextColour(TGvStyle style);
platform::TColor StyleSelectionColour(TGvStyle style);

}  // namespace qm::views
