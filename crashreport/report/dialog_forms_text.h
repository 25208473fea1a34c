// The exception dialogs' texts as the program draws them, alike on a screen
// and in a picture: a text wrapped into its box in its own font (the box
// the layout measured with that font), the link that opens the report's
// details, and the MS-style dialog's white band with its heading and error
// sign. Drawn rather than left to the screen's widgets, whose fonts and
// wrapping would not match the measured boxes.
#pragma once

#include <string>
#include <string_view>

#include "crashreport/report/facts_text_measure.h"
#include "platform/ui/image.h"
#include "platform/window/control.h"

namespace qm::crashreport {

// The dialogs' fonts, made from a form's own (the message font) and its
// bold and underlined forms; edit fields and the report's pages use a
// fixed-pitch face.
struct TDialogFormFonts {
  explicit TDialogFormFonts(const platform::TFont& message);
  platform::TFont Message;
  platform::TFont MessageBold = Message, MessageUnderlined = Message, MessageBoldUnderlined = Message,
                  Fixed = Message;
};

// A font measured on a canvas of its own, as the window layer draws it.
class TCanvasFontMetrics final : public TFontMetrics {
public:
  explicit TCanvasFontMetrics(const platform::TFont& font);
  TTextExtent Extent(std::string_view text) override;

private:
  platform::TImage fPicture;
};

enum class TTextAlign : uint8_t { taLeft, taRight, taCenter };

// One line of text in the canvas's font, centred from top to bottom in box
// and cut to it: a text too wide ends in "..." where the rest would be.
void DrawTextEndEllipsis(platform::TCanvas& canvas, const platform::TRect& box, const std::u16string& text,
                         TTextAlign align);

// The error sign, size x size, at (left, top): a red disc crossed by a white X.
void PaintErrorSign(platform::TCanvas& canvas, int32_t left, int32_t top, int32_t size);

// The caption, wrapped into the box's width, on the control's colour.
class TDialogText : public platform::TControl {
protected:
  void Paint(platform::TCanvas& canvas, const platform::TRect& area) override;
};

// Blue text, underlined, that acts on a click.
class TDialogLink final : public TDialogText {
public:
  platform::TColor LinkColour = 0xFF0000;  // blue in the high byte

protected:
  void Paint(platform::TCanvas& canvas, const platform::TRect& area) override;
};

// The error sign filling the control.
class TErrorSign final : public platform::TControl {
protected:
  void Paint(platform::TCanvas& canvas, const platform::TRect& area) override;
};

// White, framed in black; the caption (the heading) wrapped into
// HeadingBox, and the error sign at the right.
class TErrorBand final : public platform::TControl {
public:
  platform::TRect HeadingBox;

protected:
  void Paint(platform::TCanvas& canvas, const platform::TRect& area) override;
};

}  // namespace qm::crashreport
