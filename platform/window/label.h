// TLabel: a caption on a form. A transparent label shows what is behind
// it; an opaque one fills its box with its colour first. The caption's
// lines (ended by CR, LF or both) are wrapped at the label's width, as the
// screen's labels wrap them.
#pragma once

#include <string>
#include <vector>

#include "platform/window/control.h"

namespace qm::platform {

class TLabel : public TControl {
public:
  bool Transparent = false;

  // The rows the caption shows at the label's width, measured in its font;
  // each is as tall as "Xg" in that font.
  std::vector<std::u16string> Rows(TCanvas& canvas) const;

protected:
  void Paint(TCanvas& canvas, const TRect& area) override;
};

}  // namespace qm::platform
