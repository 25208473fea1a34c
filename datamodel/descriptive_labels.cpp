// Column-total row labels.
#include "datamodel/descriptive_labels.h"

#include "datamodel/grid_heading.h"
#include "datamodel/standard_headings.h"
#include "platform/rt/format.h"

namespace qm::datamodel {

// Names a column-total row from a fixed table first, then by number: two rows past
// kColumnTotalFirstDivision, with 8 divisions, reads "Division 2 of 8".
std::u16string DescriptiveStatisticsLabel(int32_t row, int32_t divisions) {
  if (row >= 1 && row <= kColumnTotalFirstDivision) return std::u16string(TBaseDescriptivesStrings[row - 1]);
  return platform::Format(u"Division %d of %d", {int64_t{row - kColumnTotalFirstDivision}, int64_t{divisions}});
}

}  // namespace qm::datamodel
