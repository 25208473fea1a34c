// TButton: a push button. A click with a ModalResult gives the button's
// form that result (which ends the form's modal loop) and then runs
// OnClick, which may still set another. The form clicks its Default
// button on Enter and its Cancel button on Escape.
#pragma once

#include "platform/rt/messages.h"
#include "platform/window/control.h"

namespace qm::platform {

class TButton : public TControl {
public:
  TModalResult ModalResult = mrNone;
  bool Default = false;
  bool Cancel = false;

  void Click() override;

protected:
  // Space clicks the focused button.
  void DoKeyPress(char16_t& key) override;
  void Paint(TCanvas& canvas, const TRect& area) override;
};

}  // namespace qm::platform
