// Looking up an entry's annotation by column.
#include "datamodel/annotations.h"

namespace qm::datamodel {

int32_t TPrivateSetCols::IndexOfColumn(int32_t col) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (Item(i).column == col) return i;
  return -1;
}

}  // namespace qm::datamodel
