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

// The heights of a caption (SM_CYCAPTION) and of the small one
// (SM_CYSMCAPTION), each with the line under the caption's band.
inline constexpr int32_t kCaptionHeight = 19;
inline constexpr int32_t kSmallCaptionHeight = 15;

struct TDialogSystemMetrics {
  int32_t CYBORDER = 1;
  int32_t CXFRAME = 4;
  int32_t CYFRAME = 4;
  int32_t CYCAPTION = kCaptionHeight;  // the caption height in use
};

// The frame the dialogs draw themselves with the library's own look: its
// caption is always the small one.
inline constexpr TDialogSystemMetrics kOwnFrameMetrics{1, 4, 4, kSmallCaptionHeight};

// At least 75 pixels: the caption without its "&" marks, 16 pixels and four
// borders.
int32_t ButtonWidthFor(std::string_view caption, TFontMetrics& font,
                       const TDialogSystemMetrics& metrics);

// The height of one line: "O" wrapped at 356 pixels.
int32_t LineHeight(TFontMetrics& font);

}  // namespace qm::crashreport
