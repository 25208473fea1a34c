// Whether the list would take a computed-column formula: the same
// translation and reading a list does when the column is added.
#pragma once

#include <string>

#include "datamodel/grid_heading.h"
#include "platform/rt/types.h"

namespace qm::views {

bool FormulaReads(const datamodel::TGrid_header_array& headings, platform::list_type t, const std::u16string& formula);

}  // namespace qm::views
