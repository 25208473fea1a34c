// Check boxes and radio buttons.
#include "platform/window/check_box.h"

#include "platform/window/menus.h"
#include "platform/window/widget_painting.h"

namespace qm::platform {

// Keeps the state of check boxes and radio buttons and draws it as a text mark before the caption.
// User clicks and program changes meet in SetState or SetChecked, which return early when nothing
// changes and store the new state before any call of TControl::Click. An OnClick handler therefore
// reads the new state, and a disabled control changed by the program fires nothing.
void TCheckBox::SetState(TCheckBoxState state) {
  if (state == fState) return;
  fState = state;
  TControl::Click();
}

void TCheckBox::SetChecked(bool checked) { SetState(checked ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked); }

void TCheckBox::Click() {
  if (!Enabled) return;
  switch (fState) {
    case TCheckBoxState::cbUnchecked: SetState(TCheckBoxState::cbChecked); break;
    case TCheckBoxState::cbChecked:
      SetState(AllowGrayed ? TCheckBoxState::cbGrayed : TCheckBoxState::cbUnchecked);
      break;
    case TCheckBoxState::cbGrayed: SetState(TCheckBoxState::cbUnchecked); break;
  }
}

void TCheckBox::DoKeyPress(char16_t& key) {
  if (key != u' ') return;
  key = 0;
  Click();
}

void TCheckBox::Paint(TCanvas& canvas, const TRect& area) {
  // Indexed by the state's numeric value, so the order must follow TCheckBoxState: cbGrayed is 2
  // and gives [-].
  static constexpr const char16_t* kMarks[] = {u"[ ]", u"[x]", u"[-]"};
  PaintMarkAndCaption(canvas, area, kMarks[static_cast<int>(fState)], *this);
}

void TRadioButton::SetChecked(bool checked) {
  if (checked == fChecked) return;
  fChecked = checked;
  // Unchecking ends here: no OnClick, and the calls made by the loop below go no deeper.
  if (!checked) return;
  if (TControl* parent = Parent()) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
      auto* other = dynamic_cast<TRadioButton*>(&parent->Controls(i));
      if (other != nullptr && other != this) other->SetChecked(false);
    }
  }
  TControl::Click();
}

void TRadioButton::Click() {
  if (Enabled) SetChecked(true);
}

void TRadioButton::Paint(TCanvas& canvas, const TRect& area) {
  PaintMarkAndCaption(canvas, area, fChecked ? u"(o)" : u"( )", *this);
}

void PaintMarkAndCaption(TCanvas& canvas, const TRect& area, const std::u16string& mark, const TControl& control) {
  canvas.Brush.Color = ColorToRGB(control.Color);
  canvas.FillRect(area);
  PaintText(canvas, area.Left, area.Top, mark + u" " + StripHotkey(control.Caption), control.Font);
}

}  // namespace qm::platform
