// The dialogs' font faces and sizes.
#include "crashreport/report/dialog_fonts.h"

#include <cmath>

namespace qm::crashreport {

// Picks the dialogs' faces by character set and converts point sizes to pixel heights.
TDialogFontFaces DialogFontFaces(int32_t charset) {
  if (charset == kAnsiCharset) return {8, "Verdana", "Lucida Console", "Tahoma"};
  return {10, "MS Sans Serif", "Courier New", "Courier New"};
}

int32_t FontHeightForPoints(int32_t pointSize, int32_t dotsPerInch) {
  // 8 points at 96 dots per inch are 10.67 pixels, giving -11.
  return -static_cast<int32_t>(std::lround(static_cast<double>(pointSize) * dotsPerInch / 72.0));
}

}  // namespace qm::crashreport
