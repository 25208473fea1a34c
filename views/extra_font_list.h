// Stretches of a concordance line drawn in their own look (the search word,
// context words, tags, words the user coloured): their colours, style bits
// and whether a band is drawn under them; and how the display runs that the
// concordance engine computed for a line become such stretches.
#pragma once

#include <cstdint>
#include <vector>

#include "concordance/line_display.h"
#include "platform/ui/graphics.h"

namespace qm::views {

// Style bits of a stretch.
inline constexpr uint8_t kStyleBold = 2;
inline constexpr uint8_t kStyleItalic = 4;
inline constexpr uint8_t kStyleUnderline = 8;
inline constexpr uint8_t kStyleStrikeOut = 16;

// first_char and last_char are 1-based character positions in the line,
// both inside the stretch.
struct TExtraFontRec {
  int32_t first_char = 0;
  int32_t last_char = 0;
  platform::TColor colour = platform::clBlack;
  platform::TColor highlight_colour = platform::clWhite;
  platform::TColor background = platform::clWhite;
  platform::TColor highlight_background = platform::clBlack;
  uint8_t style = 0;
  uint8_t band = 0;
  uint8_t is_default = 0;

  bool operator==(const TExtraFontRec&) const = default;
};

// The look of the characters no stretch covers, and the stretches in
// ascending order of first_char.
class TExtraFontList {
public:
  TExtraFontRec Default;

  // Keeps the stretches ordered; stretches that start together keep the
  // order they were added in.
  void Add(const TExtraFontRec& stretch);
  const std::vector<TExtraFontRec>& Items() const { return fItems; }
  int32_t Count() const { return static_cast<int32_t>(fItems.size()); }

private:
  std::vector<TExtraFontRec> fItems;
};

// The looks a concordance line's runs are drawn in; only their colours,
// style and band are used.
struct TConcLineLooks {
  TExtraFontRec plain;
  TExtraFontRec search_word;
  TExtraFontRec context_word;
  TExtraFontRec tag;
};

// One stretch per run of the display line that has characters: the search
// word and context words by their category, shown tags in the tag look.
// Runs outside the text are cut to it or left out.
TExtraFontList ExtraFontListFromDisplayLine(const concordance::TDisplayLine& line, const TConcLineLooks& looks);

}  // namespace qm::views
