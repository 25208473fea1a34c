// The records of the text row grid: one string list with its language,
// writing direction and colours per parallel text, and the small results
// its queries hand back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/graphics.h"

namespace qm::views {

// The parts of a language the text row grid draws with.
struct TTextRowLanguage {
  uint32_t LCID = 0;
  std::u16string Name;
  int32_t PointSize = 0;  // 0: no typeface chosen, nothing is drawn
  std::u16string FaceName;
};

struct TLangFilenameAndColour {
  bool RightToLeft = false;
  TTextRowLanguage Language;
  platform::TColor SelectedText = platform::clWhite;
  platform::TColor SelectedBackground = platform::clBlack;
  platform::TColor Text = platform::clBlack;
  platform::TColor TextBackground = platform::clWhite;
};

// One parallel text. The lines belong to whoever built the array; the
// grid edits them in place.
struct TStringlistAndColour_rec {
  std::vector<std::u16string>* Stringlist = nullptr;
  TLangFilenameAndColour lang_and_colour;
};

using TArrayOfStringlistAndColour = std::vector<TStringlistAndColour_rec>;

// A line number and a language number.
struct TTwoIntegers {
  int32_t rownum = 0;
  int32_t arraynum = 0;
  bool operator==(const TTwoIntegers&) const = default;
};

struct TRowStringRec {
  std::u16string line;
  TTwoIntegers details;
};

struct TLineAndOK {
  bool OK = false;
  std::u16string line;
};

struct TLineAndNumberStrs {
  bool valid = false;
  std::u16string line;
  std::u16string num;
};

}  // namespace qm::views
