// Buttons.
#include "platform/window/button.h"

#include "platform/window/form.h"
#include "platform/window/menus.h"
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
  PaintCentredText(canvas, area, StripHotkey(Caption), Font);
}

}  // namespace qm::platform
