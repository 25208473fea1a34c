// Typing in a grid while its keys search: the row of the list that the
// typed text finds, or the nearest one, so that typing always moves
// somewhere sensible.
#pragma once

#include <cstdint>
#include <string>

#include "datamodel/base_data_class.h"

namespace qm::app {

// The first entry, in the list's order, whose word begins with text
// (letter case aside), else the entry nearest to where it would stand; -1
// without a list or entries.
int32_t TypedSearch(datamodel::TQMBaseDataClass* list, const std::u16string& text);

// The first entry from the top whose word holds text (at its start when
// at_start), else the nearest entry as TypedSearch finds it; -1 without a
// list or entries.
int32_t TypedSearchStats(datamodel::TQMBaseDataClass* list, bool case_sensitive, const std::u16string& text,
                         bool at_start);

}  // namespace qm::app
