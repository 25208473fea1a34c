// Labels.
#include "platform/window/label.h"

#include "platform/window/menus.h"
#include "platform/window/widget_painting.h"

namespace qm::platform {

void TLabel::Paint(TCanvas& canvas, const TRect& area) {
  if (!Transparent) TControl::Paint(canvas, area);
  PaintText(canvas, area.Left, area.Top, StripHotkey(Caption), Font);
}

}  // namespace qm::platform
