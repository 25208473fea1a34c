// The plain looks of the widgets in a picture of a form: a box in the
// control's colour with a black outline, and text in the control's font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/window/alignment.h"

namespace qm::platform {

void PaintBox(TCanvas& canvas, const TRect& area, TColor fill);
// Text on what is already there (a clear brush), its top-left at (x, y).
void PaintText(TCanvas& canvas, int32_t x, int32_t y, const std::u16string& text, const TFont& font);
// Lines from the top of area, one line height apart, as far as they fit,
// each set across area's width as aligned.
void PaintLines(TCanvas& canvas, const TRect& area, const std::vector<std::u16string>& lines, const TFont& font,
                TAlignment alignment = TAlignment::taLeftJustify);
// Text centred in area.
void PaintCentredText(TCanvas& canvas, const TRect& area, const std::u16string& text, const TFont& font);

// The gap between a box's outline and its text.
inline constexpr int32_t kTextMargin = 2;

}  // namespace qm::platform
