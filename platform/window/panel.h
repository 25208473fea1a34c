// TPanel: a box that holds other controls, with its caption centred (a
// panel that holds controls: its title at the top left, as a group's).
#pragma once

#include "platform/window/control.h"

namespace qm::platform {

class TPanel : public TControl {
protected:
  void Paint(TCanvas& canvas, const TRect& area) override;
};

}  // namespace qm::platform
