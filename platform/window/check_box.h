// TCheckBox and TRadioButton. A check box's state changes by a click or
// by the program, and either way OnClick follows the change. Radio
// buttons with the same parent are one group: checking one unchecks the
// others, and a click only ever checks.
#pragma once

#include <cstdint>

#include "platform/window/control.h"

namespace qm::platform {

enum class TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TControl {
public:
  bool Checked() const { return fState == TCheckBoxState::cbChecked; }
  void SetChecked(bool checked);
  TCheckBoxState State() const { return fState; }
  void SetState(TCheckBoxState state);
  // A click goes unchecked, checked, then grayed (when allowed) and round.
  bool AllowGrayed = false;

  void Click() override;

protected:
  void DoKeyPress(char16_t& key) override;
  void Paint(TCanvas& canvas, const TRect& area) override;

private:
  TCheckBoxState fState = TCheckBoxState::cbUnchecked;
};

class TRadioButton : public TControl {
public:
  bool Checked() const { return fChecked; }
  void SetChecked(bool checked);

  void Click() override;

protected:
  void Paint(TCanvas& canvas, const TRect& area) override;

private:
  bool fChecked = false;
};

// A check mark or a radio mark and the caption beside it.
void PaintMarkAndCaption(TCanvas& canvas, const TRect& area, const std::u16string& mark, const TControl& control);

}  // namespace qm::platform
