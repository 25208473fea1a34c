// The detailed dialog's layout arithmetic.
#include "crashreport/report/dialog_detailed_layout.h"

#include <algorithm>
#include <string>

#include "crashreport/capture/options_module.h"
#include "crashreport/capture/utils_text.h"
#include "crashreport/report/dialog_detailed.h"
#include "crashreport/report/dialog_state.h"
#include "crashreport/report/facts_window_system.h"

namespace qm::crashreport {

namespace {

// Computes rectangles without moving any window. The collapsed layout measures the message line by
// line and yields the outer window and the message's place in it; the client layout starts from a
// client size the window already has and places the controls against its edges. Both take the
// check-box area from the dialog: the first adds it below the window, the second keeps it free at
// the bottom.
constexpr int32_t kCollapsedWidthLimit = 640;
constexpr int32_t kCollapsedMinimumWidth = 340;
constexpr int32_t kButtonHeight = 25;

}  // namespace

TCollapsedDetailedLayout LayoutCollapsedDetailedDialog(
    const TDetailedDialog& dialog, const TCrashModuleOptions& options, std::string_view message,
    TFontMetrics& messageFont, const TDialogSystemMetrics& metrics, const TWindowRect& workArea) {
  using enum TMessageType;
  const int32_t margin = 2 * metrics.CXFRAME + 58;
  // A frame metric too large for the limit must not leave nothing to wrap at.
  const int32_t limit = std::max(1, kCollapsedWidthLimit - margin);

  std::vector<std::string> lines = SplitLines(message);
  if (lines.empty()) lines.emplace_back();  // an empty message still takes a line
  // The two check-box captions are measured as one more line, so the window is wide enough for
  // them and the text height grows by a line.
  lines.push_back(options.GetExpandedCustomizedText(mtDialog_SendMessage) + "    " +
                  options.GetExpandedCustomizedText(mtDialog_CopyMessage));
  int32_t textHeight = 0;
  int32_t widest = 0;
  for (std::string& line : lines) {
    if (line.empty()) line = " ";
    const TTextExtent extent = messageFont.Extent(line);
    textHeight += extent.height;
    if (extent.width > widest) {
      widest = extent.width + 16;
      if (extent.width + 16 > limit) {
        widest = limit;
        textHeight += ((extent.width - limit + 16) / limit + 1) * extent.height;
      }
    }
  }

  const int32_t width = std::max(widest + margin, kCollapsedMinimumWidth);
  // The first 39 pixels of text cost no extra height: five lines of 13 pixels are 65 and add 26.
  const int32_t height =
      std::max(0, textHeight - 39) + 2 * metrics.CYFRAME + metrics.CYCAPTION + 86;
  TCollapsedDetailedLayout layout;
  layout.Message = RectAt(48, 8, width - margin, textHeight);
  const int32_t left = workArea.left + (workArea.Width() - width) / 2;
  const int32_t top = workArea.top + (workArea.Height() - height) / 2;
  // The check-box area is added after centring, so it extends the window downwards and leaves top
  // where it was.
  layout.Window = {left, top, left + width, top + height + dialog.CheckBoxAreaHeight()};
  return layout;
}

TDetailedClientLayout LayoutDetailedClient(const TDetailedDialog& dialog,
                                           const TCrashModuleOptions& options, int32_t W, int32_t H,
                                           const TDialogFontMetrics& fonts) {
  using enum TMessageType;
  const int32_t D = dialog.CheckBoxAreaHeight();
  const int32_t dx = W - kDetailedBaseWidth;
  const int32_t dy = H - kDetailedBaseHeight;
  TDetailedClientLayout layout;
  layout.Tabs = RectAt(4, 52, 458 + dx, 162 + dy - D);
  // These are edges, while RectAt takes sizes. At the base size with no check-box area this is 6
  // to 456 by 80 to 200, inside tabs spanning 4 to 462 by 52 to 214.
  layout.UnchangedArea = {6, 80, 456 + dx, 200 + dy - D};
  if (dialog.Expanded()) layout.MessageLabel = RectAt(48, 8, 410 + dx, 42);

  int32_t bw = 75;
  for (TMessageType caption : {mtDialog_OKButtonCaption, mtDialog_TerminateButtonCaption,
                               mtDialog_RestartButtonCaption, mtDialog_CustomButtonCaption}) {
    // Captions of hidden buttons count too, so the shared width does not depend on which buttons
    // show. The added "O" leaves room beside the text.
    bw = std::max(
        bw, MeasureTextWidth(fonts.Message, options.GetExpandedCustomizedText(caption) + "O"));
  }
  layout.ButtonWidth = bw;

  int32_t okX = (W - bw) / 2;
  const int32_t by = H - 32 - D;
  int32_t cx = 5;
  if (dialog.TerminateVisible()) {
    layout.Terminate = RectAt(5, by, bw, kButtonHeight);
    cx = bw + 13;
  }
  const TDetailedDialogControls& c = dialog.Controls();
  if (c.CustomButtonVisible) {
    // OK gives way when the custom button would reach it: with W 300 and bw 75, OK starts at 112,
    // but after a terminate button the custom one ends at 163, so OK moves to 171.
    if (cx + bw >= okX) okX = cx + bw + 8;
    layout.Custom = RectAt(cx, by, bw, kButtonHeight);
  }
  layout.OK = RectAt(okX, by, bw, kButtonHeight);

  const int32_t half = (W - 8) / 2;
  if (c.SendVisible) layout.Send = RectAt(4, by + 34, half, 16);
  if (c.CopyVisible) layout.Copy = RectAt(W - half - 4, by + 34, half, 16);
  if (c.SupportLinkVisible) {
    const int32_t sw = MeasureTextWidth(fonts.MessageBoldUnderlined, c.SupportCaption);
    // The link is right-aligned, and moves up into the first row when no copy box stands there.
    layout.SupportLink = RectAt(W - 4 - sw, c.CopyVisible ? by + 50 : by + 34, sw, 13);
  }
  if (c.ScreenshotVisible) layout.Screenshot = RectAt(23, by + 50, W / 2, 16);
  if (c.DetailsVisible) layout.Details = RectAt(W - bw - 5, by, bw, kButtonHeight);
  return layout;
}

}  // namespace qm::crashreport
