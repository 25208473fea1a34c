// The custom caption the request, send-progress and detailed dialogs draw
// with the library's own look: where the frame, the caption band and its
// text go, where that leaves the client area, and the colours of an active
// and an inactive caption, with the darkening gradient of the band. Without
// that look the window layer draws its own caption.
#pragma once

#include <cstdint>
#include <vector>

#include "crashreport/report/facts_window_system.h"

namespace qm::crashreport {

class TCrashModuleOptions;

struct TRgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const TRgb&, const TRgb&) = default;
};

struct TCaptionRects {
  TWindowRect Window;   // the whole window at (0, 0)
  TWindowRect Inner;    // inside the sizing frame
  TWindowRect Caption;  // the caption band
  TWindowRect Band;     // Inner down to just below the caption
};

struct TCaptionColours {
  TRgb GradientStart, Border, Fill, Text, TextShadow;
  bool Shadowed = false;  // the active caption's text has a shadow
};

struct TGradientStep {
  TWindowRect Rect;
  TRgb Colour;
};

// Whether the library draws the caption at all.
bool PaintsOwnCaption(const TCrashModuleOptions& options);

TCaptionRects ComputeCaptionRects(int32_t windowWidth, int32_t windowHeight, int32_t cxFrame,
                                  int32_t cyFrame, int32_t captionHeight);
TCaptionColours CaptionColours(bool active);
// One step per 5 pixels of caption height: each 4% darker and 2 pixels
// smaller at top and bottom than the one before.
std::vector<TGradientStep> CaptionGradient(const TWindowRect& caption, TRgb start);
// The top of a text of that height centred in the caption, one pixel
// higher than the band's own centre.
int32_t CaptionTextTop(const TWindowRect& caption, int32_t textHeight);

// Where the window's client area stands among the rectangles: inside a
// sizing border, just within the lines that frame Inner and the band;
// inside a fixed dialog frame (one pixel thinner), where the frame strips
// end, right under the band's shortened frame.
TWindowRect ClientArea(const TCaptionRects& rects, bool sizingBorder);
// How far such a window reaches beyond its client area: left, top, right
// and bottom.
TWindowRect FrameMargins(int32_t cxFrame, int32_t cyFrame, int32_t captionHeight, bool sizingBorder);

}  // namespace qm::crashreport
