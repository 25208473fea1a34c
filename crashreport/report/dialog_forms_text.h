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

// A font measured on a canvas of its own, as the window layer draws it.
class TCanvasFontMetrics final : public TFontMetrics {
public:
  explicit TCanvasFontMetrics(const platform::TFont& font);
  TTextExtent Extent(std::string_view text) override;

private:
  platform::TImage fPicture;
};

// The caption, wrapped into the box's width, on the control's colour.
class TDialogText : public platform::TControl {
protected:
  void Paint(platform::TCanvas& canvas, const platform::TRect& area) override;
};

// Blue text, underlined, that acts on a click.
class TDialogLink final : public TDialogText {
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
