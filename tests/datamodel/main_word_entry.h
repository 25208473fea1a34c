// The base of the test lists' entries: a row whose main word is one stored
// word, shown in grid column 1, and the finds of a list of such rows, which
// compare that word with the find base in the list's language.
#pragma once

#include <string>

#include "datamodel/base_data_class.h"

namespace qm::datamodel::testing {

class TMainWordEntry : public TQMBaseListObject {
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
};

inline int MainWordComparison(const TQMBaseDataClass& list, TQMBaseListObject* item) {
  return list.comparefunct(list.LCID(), static_cast<TMainWordEntry*>(item)->word, list.base_compare_pointer);
}

// Whole-word and part-word finds of list by the main words of its rows.
inline void FindByMainWord(TQMBaseDataClass& list) {
  list.CompareWordsFunct = [&list](TQMBaseListObject* item) { return MainWordComparison(list, item); };
  list.FindWordPosFunct = [&list](TQMBaseListObject* item, bool at_start, bool at_end, bool is_number) {
    return list.PosWordComparison(static_cast<TMainWordEntry*>(item)->word, at_start, at_end, is_number);
  };
}

}  // namespace qm::datamodel::testing
