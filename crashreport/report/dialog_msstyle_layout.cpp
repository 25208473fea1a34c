// The MS-style dialog's layout arithmetic.
#include "crashreport/report/dialog_msstyle_layout.h"
#include "crashreport/report/facts_window_system.h"

namespace qm::crashreport {

namespace {

// Turns the dialog's texts and visibility flags, the fonts and the system metrics into rectangles.
// A running y starts below the heading band and moves down past one visible block after another; a
// hidden block adds neither height nor gap, so what follows moves up. The button row takes the y
// reached, and the client and window heights follow from it.
constexpr int32_t kLeft = 8;
constexpr int32_t kColumnWidth = 397;
constexpr int32_t kHeadingWidth = 356;
constexpr int32_t kRightEdge = 405;

// A label as tall as its wrapped text (plus one pixel); moves y below it
// when advance.
TWindowRect PlaceLabel(int32_t x, int32_t& y, TFontMetrics& font, bool advance,
                       std::string_view text, int32_t width) {
  const int32_t h = MeasureWrappedTextHeight(font, text, width);
  const TWindowRect rect = RectAt(x, y, width, h + 1);
  // The extra pixel is not counted, so it falls into the gap before the next block.
  if (advance) y += h;
  return rect;
}

}  // namespace

TMSStyleLayout LayoutMSStyleDialog(const TMSStyleDialogControls& c, const TDialogFontMetrics& fonts,
                                   const TDialogSystemMetrics& metrics) {
  TMSStyleLayout layout;
  // A 13-pixel heading starts at (51 - 13) / 2 = 19; a 65-pixel one starts at -7.
  int32_t bandY = (kMSDialogBandHeight -
                   MeasureWrappedTextHeight(fonts.MessageBold, c.Heading, kHeadingWidth)) /
                  2;
  layout.Heading = PlaceLabel(kLeft, bandY, fonts.MessageBold, false, c.Heading, kHeadingWidth);

  int32_t y = kMSDialogBandHeight + 8;
  layout.Message = PlaceLabel(kLeft, y, fonts.Message, true, c.Message, kColumnWidth);
  if (c.TerminateVisible) {
    y += 10;
    layout.Terminate = PlaceLabel(kLeft, y, fonts.Message, true, c.TerminateCaption, kColumnWidth);
  }
  if (c.SendTextsVisible) {
    y += 10;
    layout.Please = PlaceLabel(kLeft, y, fonts.MessageBold, true, c.Please, kColumnWidth);
    y += 2;
    layout.Description = PlaceLabel(kLeft, y, fonts.Message, true, c.Description, kColumnWidth);
  }
  if (c.DetailsLinkVisible) {
    y += 12;
    const int32_t w = MeasureTextWidth(fonts.Message, c.SeeDetails);
    // Kept before PlaceLabel moves y, because the link shares this row and starts where SeeDetails
    // ends.
    const int32_t top = y;
    layout.SeeDetails = PlaceLabel(kLeft, y, fonts.Message, true, c.SeeDetails, w);
    layout.Link.left = w + kLeft;
    layout.Link.top = top;
    layout.Link.right = layout.Link.left + MeasureTextWidth(fonts.MessageUnderlined, c.SeeClick);
    layout.Link.bottom =
        top + MeasureWrappedTextHeight(fonts.MessageUnderlined, c.SeeClick, kHeadingWidth);
  }

  // The button height reuses this value, so the last visible input field decides which font's line
  // it holds.
  int32_t line = LineHeight(fonts.Message);
  if (c.ReproduceVisible) {
    y += 12;
    layout.ReproduceLabel =
        PlaceLabel(kLeft, y, fonts.Message, true, c.ReproduceLabel, kColumnWidth);
    y += 2;
    line = LineHeight(fonts.Fixed);
    const int32_t height = 8 * metrics.CYBORDER + 4 * line;
    layout.Reproduce = RectAt(kLeft, y, kColumnWidth, height);
    // With CYBORDER 1 and a 16-pixel line the field is 72 high but y moves 68, so a following gap
    // of 12 shows as 8.
    y += height - 4;
  }
  if (c.EmailVisible) {
    y += 12;
    const int32_t labelWidth = MeasureTextWidth(fonts.Message, c.EmailLabel);
    line = LineHeight(fonts.Message);
    layout.Email =
        RectAt(labelWidth + kLeft, y, kColumnWidth - labelWidth, line + 8 * metrics.CYBORDER);
    // Half of the field's 8 extra borders, which levels the label with the text line inside the
    // field.
    y += 4 * metrics.CYBORDER;
    layout.EmailLabel = PlaceLabel(kLeft, y, fonts.Message, true, c.EmailLabel, labelWidth);
  }

  y += 12;
  const int32_t buttonHeight = 4 * metrics.CYBORDER + line + 6;
  if (c.CustomButtonVisible) {
    layout.CustomButton =
        RectAt(kLeft, y, ButtonWidthFor(c.CustomButtonCaption, fonts.Message, metrics), buttonHeight);
  }
  // The don't-send text fixes the right button's left edge whatever its caption: at 90 wide it
  // starts at 315, and a 60-wide OK ends at 375.
  const int32_t noSendWidth = ButtonWidthFor(c.NoSendCaption, fonts.Message, metrics);
  layout.RightButton =
      RectAt(kRightEdge - noSendWidth, y, ButtonWidthFor(c.RightButtonCaption, fonts.Message, metrics),
         buttonHeight);
  if (c.SendButtonVisible) {
    const int32_t sendWidth = ButtonWidthFor(c.SendButtonCaption, fonts.Message, metrics);
    layout.SendButton = RectAt(kRightEdge - noSendWidth - 8 - sendWidth, y, sendWidth, buttonHeight);
  }
  layout.ClientHeight = y + buttonHeight + 10;
  layout.WindowHeight = layout.ClientHeight + metrics.CYFRAME + metrics.CYCAPTION;
  return layout;
}

}  // namespace qm::crashreport
