// A derived list's row by index, or null outside the list, for the column
// values a grid may ask of any row.
#pragma once

#include <cstdint>

#include "datamodel/base_data_class.h"

namespace qm::concordance {

template <typename Entry>
const Entry* DerivedRowOf(const datamodel::TQMBaseDataClass& list, int32_t row) {
  if (row < 0 || row >= list.Count()) return nullptr;
  return dynamic_cast<const Entry*>(list.GetItem(row));
}

}  // namespace qm::concordance
