// What the dialogs' layout arithmetic measures with: the fonts of a dialog
// and the few system metrics the layouts use, and the button width rule.
#pragma once

#include <cstdint>
#include <string_view>

#include "crashreport/report/facts_text_measure.h"

namespace qm::crashreport {

struct TDialogFontMetrics {
  TFontMetrics& Message;
  TFontMetrics& MessageBold;
  TFontMetrics& MessageUnderlined;
  TFontMetrics& MessageBoldUnderlined;
  TFontMetrics& Fixed;
};

struct TDialogSystemMetrics {
  int32_t CYBORDER = 1;
  int32_t CXFRAME = 4;
  int32_t CYFRAME = 4;
  int32_t CYCAPTION = 19;  // the caption height in use
};

// At least 75 pixels: the caption without its "&" marks, 16 pixels and four
// borders.
int32_t ButtonWidthFor(std::string_view caption, TFontMetrics& font,
                       const TDialogSystemMetrics& metrics);

// The height of one line: "O" wrapped at 356 pixels.
int32_t LineHeight(TFontMetrics& font);

}  // namespace qm::crashreport
