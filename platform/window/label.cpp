// Labels.
#include "platform/window/label.h"

#include "platform/window/widget_painting.h"

namespace qm::platform {

void TLabel::Paint(TCanvas& canvas, const TRect& area) {
  if (!Transparent) TControl::Paint(canvas, area);
  PaintText(canvas, area.Left, area.Top, Caption, Font);
}

}  // namespace qm::platform
