// Handing a chosen text's jump-to positions to the concordance search, one
// at a time, from the holder's own list.
#include <algorithm>

#include "textinput/file_details.h"

namespace qm::textinput {

int32_t FirstJumpToPosition(const TChosenFileDetailsFullRec& d) {
  if (!d.jump_list || d.jump_list->Count() == 0) return 0;
  return std::max(1, d.jump_list->GetAValue(0));
}

int32_t NextJumpToPosition(const TChosenFileDetailsFullRec& d) {
  if (!d.jump_list || d.jump_list->Count() == 0) return 0;
  d.jump_list->Delete(0);
  return FirstJumpToPosition(d);
}

}  // namespace qm::textinput
