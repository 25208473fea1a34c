// The button width rule and the line height.
#include "crashreport/report/dialog_layout_support.h"

#include <algorithm>
#include <string>

namespace qm::crashreport {

int32_t ButtonWidthFor(std::string_view caption, TFontMetrics& font,
                       const TDialogSystemMetrics& metrics) {
  std::string bare(caption);
  std::erase(bare, '&');
  return std::max(75, MeasureTextWidth(font, bare) + 16 + 4 * metrics.CYBORDER);
}

int32_t LineHeight(TFontMetrics& font) {
  return MeasureWrappedTextHeight(font, "O", 356);
}

}  // namespace qm::crashreport
