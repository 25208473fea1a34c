// Matching a typed search against cell texts with the search engine.
#include "views/cell_matcher.h"

namespace qm::views {

// Puts the search into fItems once and then runs it over one cell text at a time.
// RowsMatchingSearch builds a single matcher with the list's LCID for all rows and returns the
// matching row indexes in rising order.
TCellMatcher::TCellMatcher(const std::u16string& search, uint32_t lcid)
    : fItems(textinput::ignore_tag_type{}, lcid, false), fEngine(true, true, lcid) {
  fItems.AddASearchWord(search);
}

bool TCellMatcher::Matches(const std::u16string& cell) {
  if (cell.empty()) return false;
  bool found = false;
  // The callback writes to the local variable found, so it is valid only until Matches returns.
  fEngine.PrepareFirst(std::u16string_view(cell), -1, 0,
                       [&found](textinput::TSearchAndDoEngine& engine, textinput::TSearchFound_Rec&) {
                         found = true;
                         engine.FoundEnough();
                         return true;
                       });
  // One hit by any item is enough; the items after it are skipped.
  for (int32_t i = 0; i < fItems.Count() && !found; ++i) fEngine.SearchAndDo(fItems.SearchWordRecPtr(i));
  return found;
}

std::vector<int32_t> RowsMatchingSearch(const datamodel::TQMBaseDataClass& list, int32_t column,
                                        const std::u16string& search) {
  TCellMatcher matcher(search, list.LCID());
  std::vector<int32_t> rows;
  for (int32_t i = 0; i < list.Count(); ++i)
    if (matcher.Matches(list.GetAWordAsString(i, column))) rows.push_back(i);
  return rows;
}

}  // namespace qm::views
