// The lists a word-list holder carries whose own behaviour lives elsewhere
// (the detailed-consistency relations): empty lists that write an empty list stream and
// read one back. Their rows refuse to be read, so a file holding rows of
// such a list is refused instead of being misread.
#pragma once

#include <cstdint>
#include <memory>

#include "datamodel/base_list.h"
#include "platform/rt/types.h"

namespace qm::wordlists {

std::unique_ptr<datamodel::TQMBaseList> MakeEmptyListShell(int32_t signature, platform::list_type type,
                                                           datamodel::grid_alternatives grid_kind);

}  // namespace qm::wordlists
