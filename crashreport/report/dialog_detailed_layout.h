// Where the detailed dialog's window and controls go. Collapsed, the window
// is as wide as the message's widest line (wrapping past 640 pixels) and as
// tall as its lines, centred in the work area. At every size the tab
// control fills the client area above the buttons, the buttons sit on one
// row with OK in the middle, and the check boxes and the support link share
// the check-box area below them.
#pragma once

#include <cstdint>
#include <string_view>

#include "crashreport/report/dialog_layout_support.h"
#include "crashreport/report/facts_window_system.h"

namespace qm::crashreport {

class TCrashModuleOptions;
class TDetailedDialog;

// The client size the control layout is measured from.
inline constexpr int32_t kDetailedBaseWidth = 466;
inline constexpr int32_t kDetailedBaseHeight = 252;

struct TCollapsedDetailedLayout {
  TWindowRect Message;  // control 101
  // The normal-position rectangle of the window, check-box area included.
  TWindowRect Window;
};

TCollapsedDetailedLayout LayoutCollapsedDetailedDialog(
    const TDetailedDialog& dialog, const TCrashModuleOptions& options, std::string_view message,
    TFontMetrics& messageFont, const TDialogSystemMetrics& metrics, const TWindowRect& workArea);

struct TDetailedClientLayout {
  TWindowRect Tabs;
  TWindowRect UnchangedArea;  // need not be repainted after the resize
  TWindowRect MessageLabel;   // expanded only
  TWindowRect Terminate, Custom, OK, Details;
  TWindowRect Send, Copy, Screenshot, SupportLink;
  int32_t ButtonWidth = 0;
};

// W x H: the new client size. Hidden controls keep empty rectangles.
TDetailedClientLayout LayoutDetailedClient(const TDetailedDialog& dialog,
                                           const TCrashModuleOptions& options, int32_t W, int32_t H,
                                           const TDialogFontMetrics& fonts);

}  // namespace qm::crashreport
