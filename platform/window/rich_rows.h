// A rich edit's paragraph broken into the rows it is drawn in, at blanks,
// as the screen's text view wraps it; a word wider than a row is broken
// between characters. Texts of any length are measured in pieces short
// enough for the text library's units, and laid out in time that grows
// with their length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/graphics.h"
#include "platform/window/rich_edit.h"

namespace qm::platform {

// A piece of a paragraph laid out on a row: x from the row's start.
struct TRichPiece {
  std::u16string Text;
  TTextAttributes Look;
  int32_t X = 0;
  int32_t Width = 0;
};

struct TRichRow {
  // Where the row starts in its paragraph, in characters.
  int32_t Start = 0;
  std::vector<TRichPiece> Pieces;
  // The tallest piece's; 0 for an empty row.
  int32_t Height = 0;
};

// A text's size in a look.
using TRichMeasure = std::function<TTextSize(const std::u16string&, const TTextAttributes&)>;

// The longest piece a row holds: a longer word or run of blanks is
// measured and placed as several pieces, side by side. The text library
// counts widths in 32-bit units of 1/1024 pixel, which a word of some
// 300,000 letters overflows.
inline constexpr std::size_t kLongestRichPiece = 1024;

// The paragraph broken into rows of at most width pixels. A tab is a
// piece of its own that reaches the next tab stop.
std::vector<TRichRow> WrappedRows(const TRichParagraph& paragraph, int32_t width, const TRichMeasure& measure);

}  // namespace qm::platform
