// TCellMatcher: whether a cell's text holds a typed search (the suite's
// search-word syntax, with its alternatives), as the summary statistics
// and "Delete If ..." test the entries of a list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/base_data_class.h"
#include "textinput/search_engine.h"
#include "textinput/search_word_items.h"

namespace qm::views {

class TCellMatcher {
public:
  // A search the syntax refuses matches nothing.
  TCellMatcher(const std::u16string& search, uint32_t lcid);
  bool Matches(const std::u16string& cell);

private:
  textinput::TSearchWordItems fItems;
  textinput::TSearchAndDoEngine fEngine;
};

// The entries of list whose cell in column holds search, in list order.
std::vector<int32_t> RowsMatchingSearch(const datamodel::TQMBaseDataClass& list, int32_t column,
                                        const std::u16string& search);

}  // namespace qm::views
