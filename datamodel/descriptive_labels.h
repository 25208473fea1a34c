// The labels of the column-total rows shown in the row-number column, and
// the caption of the row-number column itself.
#pragma once

#include <cstdint>
#include <string>

namespace qm::datamodel {

inline constexpr char16_t kRowNumberHeading[] = u"N";

// Label of column-total row `row` (1-based): the five statistics, then
// "Division d of n" for the division rows.
std::u16string DescriptiveStatisticsLabel(int32_t row, int32_t divisions);

}  // namespace qm::datamodel
