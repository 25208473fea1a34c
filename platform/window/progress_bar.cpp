// Two-range progress bars.
#include "platform/window/progress_bar.h"

#include <algorithm>

#include "platform/rt/utf.h"
#include "platform/window/widget_painting.h"

namespace qm::platform {

void TPCProgressBar::SetRangePos(int32_t range, int64_t position) {
  position = std::max<int64_t>(0, position);
  if (range == 1) fWhole = position;
  if (range == 2) fDone = position;
}

int64_t TPCProgressBar::RangePos(int32_t range) const { return range == 1 ? fWhole : (range == 2 ? fDone : 0); }

int32_t TPCProgressBar::Percent() const {
  if (fWhole <= 0) return 0;
  // In long double: the two ranges may be byte counts near the int64 limit.
  const long double share = static_cast<long double>(fDone) * 100 / static_cast<long double>(fWhole);
  return static_cast<int32_t>(std::clamp<long double>(share, 0, 100));
}

std::u16string TPCProgressBar::ShownText() const {
  std::u16string shown = fWithText ? fText : std::u16string();
  // A bar of no work under way shows no share of it.
  if (fWithPercent && fWhole > 0) {
    if (!shown.empty()) shown += u' ';
    shown += Utf8ToUtf16(std::to_string(Percent()) + "%");
  }
  return shown;
}

void TPCProgressBar::Paint(TCanvas& canvas, const TRect& area) {
  PaintBox(canvas, area, clWindow);
  const TRect done{area.Left + 1, area.Top + 1, area.Left + 1 + (area.Width() - 2) * Percent() / 100, area.Bottom - 1};
  if (!done.IsEmpty()) {
    canvas.Brush.Color = ColorToRGB(clHighlight);
    canvas.FillRect(done);
  }
  PaintCentredText(canvas, area, ShownText(), Font);
}

}  // namespace qm::platform
