// Rows found by typing in a grid.
#include "app/typed_search.h"

#include <algorithm>

namespace qm::app {

namespace {

// The list's nearest entry of its last find, kept within the list.
int32_t NearestRow(const datamodel::TQMBaseDataClass& list) {
  return std::clamp(list.NearestWordNumber(), 0, list.Count() - 1);
}

}  // namespace

int32_t TypedSearch(datamodel::TQMBaseDataClass* list, const std::u16string& text) {
  if (list == nullptr || list->Count() == 0) return -1;
  // What a person typing means is the first row shown that begins so, in
  // whatever order the rows stand; a search by the alphabet's order would
  // land beside it, or nowhere once the rows are sorted otherwise.
  const int32_t begins = list->Find_PosWordStr(text, false, true, false, false, 0);
  if (begins >= 0) return begins;
  const int32_t found = list->Find_WordStr(text, false);
  return found >= 0 ? found : NearestRow(*list);
}

int32_t TypedSearchStats(datamodel::TQMBaseDataClass* list, bool case_sensitive, const std::u16string& text,
                         bool at_start) {
  if (list == nullptr || list->Count() == 0) return -1;
  const int32_t found = list->Find_PosWordStr(text, case_sensitive, at_start, false, false, 0);
  return found >= 0 ? found : NearestRow(*list);
}

}  // namespace qm::app
