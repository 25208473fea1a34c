// TLabel: a caption on a form. A transparent label shows what is behind
// it; an opaque one fills its box with its colour first.
#pragma once

#include "platform/window/control.h"

namespace qm::platform {

class TLabel : public TControl {
public:
  bool Transparent = false;

protected:
  void Paint(TCanvas& canvas, const TRect& area) override;
};

}  // namespace qm::platform
