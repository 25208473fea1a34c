// Buttons.
#include "platform/window/button.h"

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
  PaintBox(canvas, area, Color);
  // Greyed while it takes no click, as the screen shows it.
  TFont font = Font;
  if (!Enabled) font.Color = clGrayText;
  PaintCentredText(canvas, area, StripHotkey(Caption), font);
}

}  // namespace qm::platform
