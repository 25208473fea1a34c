// Where the MS-style dialog's controls go: a column 8 pixels from the left,
// 397 wide, the heading centred in a 51-pixel band at the top, each visible
// block below the last, the buttons right-aligned at 405 and the custom
// button on the left. Hidden controls keep empty rectangles. The window is
// 419 pixels wide outside, its client as wide as the band.
#pragma once

#include "crashreport/report/dialog_layout_support.h"
#include "crashreport/report/dialog_msstyle.h"
#include "crashreport/report/facts_window_system.h"

namespace qm::crashreport {

inline constexpr int32_t kMSDialogWidth = 419;
inline constexpr int32_t kMSDialogBandHeight = 51;
inline constexpr int32_t kMSDialogBandWidth = 413;

struct TMSStyleLayout {
  TWindowRect Heading, Message, Terminate, Please, Description, SeeDetails, Link;
  TWindowRect ReproduceLabel, Reproduce, EmailLabel, Email;
  TWindowRect CustomButton, SendButton, RightButton;
  int32_t WindowWidth = kMSDialogWidth;
  int32_t WindowHeight = 0;  // with the frame and caption
  // Inside the frame: 10 pixels below the buttons.
  int32_t ClientWidth = kMSDialogBandWidth;
  int32_t ClientHeight = 0;
};

TMSStyleLayout LayoutMSStyleDialog(const TMSStyleDialogControls& controls,
                                   const TDialogFontMetrics& fonts,
                                   const TDialogSystemMetrics& metrics);

}  // namespace qm::crashreport
