// A small tool list for the tests: each row has a word and two numbers,
// finds compare the row's word with the find base in the list's language.
#pragma once

#include <string>
#include <vector>

#include "main_word_entry.h"

namespace qm::datamodel::testing {

class TFixtureEntry : public TMainWordEntry {
public:
  using TMainWordEntry::TMainWordEntry;

  float first = 0;
  float second = 0;
};

// Grid columns: 0 row number, 1 word, 2 first (numeric), 3 second
// (numeric, 2 decimals), 4 the word list's set column (data column 7).
class TFixtureList : public TQMBaseDataClass {
public:
  static constexpr int16_t kSetColumn = 7;

  explicit TFixtureList(bool unicode, uint16_t codepage = 1252, uint32_t lcid = 1033)
      : TQMBaseDataClass(EntriesClassOf<TFixtureEntry>(), 0, platform::list_type::WordList, unicode, codepage,
                         lcid, 0) {
    FindByMainWord(*this);
    CompareWordsFunct = [this](TQMBaseListObject* item) {
      ++compare_calls;
      return MainWordComparison(*this, item);
    };
    grid_head_type32 h;
    h.visible = true;
    h.width = 50;
    const char16_t* captions[] = {u"N", u"Word", u"First", u"Second", u"Set"};
    for (int16_t c = 0; c < 5; ++c) {
      h.data_column = c == 4 ? kSetColumn : c;
      h.caption = captions[c];
      h.is_numeric = c == 0 || c == 2 || c == 3;
      h.decimals = c == 3 ? 2 : 0;
      h.back_colour = 0xFFFFFF;
      GridHeadings().AddOne(h);
    }
  }

  int32_t AddRow(const std::u16string& w, float first = 0, float second = 0) {
    const int32_t i = AddWordEntry(w);
    Entry(i).first = first;
    Entry(i).second = second;
    return i;
  }
  TFixtureEntry& Entry(int32_t i) { return *static_cast<TFixtureEntry*>(GetItem(i)); }

  float NumericalData(int32_t ACol, int32_t ARow) override {
    if (ACol == 2) return Entry(ARow).first;
    if (ACol == 3) return Entry(ARow).second;
    return 0;
  }

  int compare_calls = 0;
};

}  // namespace qm::datamodel::testing
