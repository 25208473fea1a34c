// Buttons.
#include "platform/window/button.h"

#include <algorithm>

#include "platform/ui/metafile.h"
#include "platform/window/form.h"
#include "platform/window/menus.h"
#include "platform/window/system_colours.h"
#include "platform/window/widget_painting.h"

namespace qm::platform {

void TButton::Click() {
  if (!Enabled) return;
  if (TForm* form = ParentForm(); form != nullptr && ModalResult != mrNone) form->ModalResult = ModalResult;
  TControl::Click();
}

void TButton::DoKeyPress(char16_t& key) {
  if (key != u' ') return;
  key = 0;
  Click();
}

void TButton::Paint(TCanvas& canvas, const TRect& area) {
  if (!Flat) PaintBox(canvas, area, Color);
  if (const TMetafile* glyph = Glyph()) {
    // At its own size in the middle, smaller (its shape kept) only where
    // the button is.
    const double room = std::min({1.0, (area.Width() - 2.0 * kTextMargin) / std::max(1, glyph->Width()),
                                  (area.Height() - 2.0 * kTextMargin) / std::max(1, glyph->Height())});
    const auto width = static_cast<int32_t>(glyph->Width() * room), height = static_cast<int32_t>(glyph->Height() * room);
    const int32_t left = area.Left + (area.Width() - width) / 2, top = area.Top + (area.Height() - height) / 2;
    if (width > 0 && height > 0) canvas.PlayMetafile(*glyph, {left, top, left + width, top + height});
    return;
  }
  // Greyed while it takes no click, as the screen shows it.
  TFont font = Font;
  if (!Enabled) font.Color = clGrayText;
  PaintCentredText(canvas, area, StripHotkey(Caption), font);
}

}  // namespace qm::platform
