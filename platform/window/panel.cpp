// Panels.
#include "platform/window/panel.h"

#include "platform/window/widget_painting.h"

namespace qm::platform {

void TPanel::Paint(TCanvas& canvas, const TRect& area) {
  PaintBox(canvas, area, Color);
  PaintCentredText(canvas, area, Caption, Font);
}

}  // namespace qm::platform
