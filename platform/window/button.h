// TButton: a push button. A click with a ModalResult gives the button's
// form that result (which ends the form's modal loop) and then runs
// OnClick, which may still set another. The form clicks its Default
// button on Enter and its Cancel button on Escape. A button with a picture
// (a tool bar's) shows the picture in place of its caption. A flat button
// has no raised frame: its caption stands on what lies under it.
#pragma once

#include "platform/rt/messages.h"
#include "platform/window/control.h"

namespace qm::platform {

class TMetafile;

class TButton : public TControl {
public:
  TModalResult ModalResult = mrNone;
  bool Default = false;
  bool Cancel = false;
  // A screen still frames it while the pointer is over it.
  bool Flat = false;

  void Click() override;
  // The picture shown in place of the caption; nullptr shows the caption.
  virtual const TMetafile* Glyph() const { return nullptr; }

protected:
  // Space clicks the focused button.
  void DoKeyPress(char16_t& key) override;
  void Paint(TCanvas& canvas, const TRect& area) override;
};

}  // namespace qm::platform
