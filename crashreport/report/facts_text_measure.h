// Measuring for the exception dialogs: the width of a text in a font and the
// height a text takes when wrapped into a given width, with the dialogs'
// own word-breaking rules, and the date form of the log and report tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rt/datetime.h"

namespace qm::crashreport {

struct TTextExtent {
  int32_t width = 0, height = 0;
};

// The font metrics of a window layer (a fixed-width fake under test).
class TFontMetrics {
public:
  virtual ~TFontMetrics() = default;
  virtual TTextExtent Extent(std::string_view text) = 0;
};

int32_t MeasureTextWidth(TFontMetrics& font, std::string_view text);

// The height of the text wrapped into width pixels: each line (an empty one
// counts as " ") is cut into words after a blank, one of ! % ( ) - ? [ ] { }
// or one of the characters U+00A7 and U+00B0, each word keeping its
// separator; a word that does not fit starts a new line, and a word wider
// than the line takes one line more for each whole line width it spans.
// The usable width is width - 6 pixels, never less than one.
int32_t MeasureWrappedTextHeight(TFontMetrics& font, std::string_view text, int32_t width);

// The rows in which a box width pixels wide shows the text: cut between the
// same words, each row taking the words that fit. The measure above breaks
// lines sooner, so the rows fit in the height it gives.
std::vector<std::string> WrappedTextRows(TFontMetrics& font, std::string_view text, int32_t width);

// "yyyy-mm-dd hh:nn:ss".
std::string FormatLogDateTime(platform::TDateTime value);

}  // namespace qm::crashreport
