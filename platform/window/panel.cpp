// Panels.
#include "platform/window/panel.h"

#include "platform/window/menus.h"
#include "platform/window/widget_painting.h"

namespace qm::platform {

void TPanel::Paint(TCanvas& canvas, const TRect& area) {
  PaintBox(canvas, area, Color);
  // A panel that holds controls is a group: its title stands at its top
  // left, above them.
  if (ControlCount() > 0) PaintText(canvas, area.Left + 2 * kTextMargin, area.Top + kTextMargin, StripHotkey(Caption), Font);
  else PaintCentredText(canvas, area, StripHotkey(Caption), Font);
}

}  // namespace qm::platform
