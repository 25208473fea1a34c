// Solid fills and one-pixel frames, the two strokes the dialogs' own painting
// (their caption, frame and list rows) is made of.
#pragma once

#include "platform/ui/canvas.h"

namespace qm::crashreport {

void FillSolid(platform::TCanvas& canvas, const platform::TRect& r, platform::TColor colour);

// A line of one pixel along the inside of each edge; nothing for an empty rectangle.
void FrameSolid(platform::TCanvas& canvas, const platform::TRect& r, platform::TColor colour);

}  // namespace qm::crashreport
