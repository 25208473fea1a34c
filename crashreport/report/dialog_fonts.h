// The fonts the dialogs are drawn with: three faces and a point size chosen
// by the character set of the user's code page, the message font of the
// system in its plain, bold and underlined forms, and two fixed-pitch fonts
// for the edit fields and the lists. A view makes the fonts from these
// descriptions.
#pragma once

#include <cstdint>
#include <string>

namespace qm::crashreport {

inline constexpr int32_t kAnsiCharset = 0;

struct TDialogFontFaces {
  int32_t PointSize = 8;
  std::string Caption;  // the custom caption, bold
  std::string Fixed;    // the edit fields
  std::string List;     // the list pages
};

// Western code pages get the smaller faces; every other one the faces that
// carry its characters.
TDialogFontFaces DialogFontFaces(int32_t charset);

// The height that gives pointSize points at the display's dots per inch,
// as a negative number (a character height, not a cell height), rounded to
// the nearest whole pixel.
int32_t FontHeightForPoints(int32_t pointSize, int32_t dotsPerInch);

}  // namespace qm::crashreport
