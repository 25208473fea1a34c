// A small tool list for the tests: each row has a word and two numbers,
// finds compare the row's word with the find base in the list's language.
#pragma once

#include <string>
#include <vector>

#include "datamodel/base_data_class.h"

namespace qm::datamodel::testing {

class TFixtureEntry : public TQMBaseListObject {
public:
  using TQMBaseListObject::TQMBaseListObject;

  std::u16string GetAWordAsString(int32_t RowNum, int32_t ColNum, bool use_Unicode) const override {
    if (ColNum == 1) return DataPointerToString(word, Parent()->Codepage);
    return TQMBaseListObject::GetAWordAsString(RowNum, ColNum, use_Unicode);
  }
  void SetAWordAsString(int32_t, int32_t ColNum, const std::u16string& Value, bool) override {
    if (ColNum == 1) word = NewStoredWord(Value);
  }
  const TStoredWord& ThisListsMainWord() const override { return word; }

  TStoredWord word;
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
    CompareWordsFunct = [this](TQMBaseListObject* item) {
      ++compare_calls;
      return comparefunct(LCID(), static_cast<TFixtureEntry*>(item)->word, base_compare_pointer);
    };
    FindWordPosFunct = [this](TQMBaseListObject* item, bool at_start, bool at_end, bool is_number) {
      return PosWordComparison(static_cast<TFixtureEntry*>(item)->word, at_start, at_end, is_number);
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
