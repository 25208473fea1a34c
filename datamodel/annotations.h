// Per-row decorations kept in an entry's private data: category annotations
// (one text and background colour per annotated column) and the extra fonts
// the user gave a row's words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/colours.h"

namespace qm::datamodel {

struct TStringColumnAndColourRec {
  int32_t column = 0;
  TColor background_colour = 0;
  std::u16string text;

  bool operator==(const TStringColumnAndColourRec&) const = default;
};

class TStringColumnAndColourList {
public:
  int32_t Count() const { return static_cast<int32_t>(fItems.size()); }
  const TStringColumnAndColourRec& Item(int32_t i) const { return fItems.at(i); }
  TStringColumnAndColourRec& Item(int32_t i) { return fItems.at(i); }
  void Add(const TStringColumnAndColourRec& rec) { fItems.push_back(rec); }
  void Clear() { fItems.clear(); }

private:
  std::vector<TStringColumnAndColourRec> fItems;
};

// The annotations of one entry.
class TPrivateSetCols : public TStringColumnAndColourList {
public:
  // The first annotation of column col, or -1.
  int32_t IndexOfColumn(int32_t col) const;
};

// One extra font: a typeface, size, colour and style bits applied to some of
// a row's words.
struct TExtraFontRec {
  std::u16string name;
  int32_t size = 0;
  TColor colour = 0;
  uint8_t style = 0;

  bool operator==(const TExtraFontRec&) const = default;
};

using TExtraFontList = std::vector<TExtraFontRec>;

}  // namespace qm::datamodel
