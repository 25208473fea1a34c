// Part-word finds over the main words of a list's entries.
#include "keywords/main_word_finds.h"

namespace qm::keywords {

void FindPartsOfMainWords(datamodel::TQMBaseDataClass& list) {
  list.FindWordPosFunct = [&list](datamodel::TQMBaseListObject* item, bool at_start, bool at_end, bool is_number) {
    return list.PosWordComparison(item->ThisListsMainWord(), at_start, at_end, is_number);
  };
}

}  // namespace qm::keywords
