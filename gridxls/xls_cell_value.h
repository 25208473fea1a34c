// TXlsCellValue: a cell's value as the cell store hands it out and takes
// it: the value, the XF index (-1: none given, or no cell) and whether the
// cell holds a formula.
#pragma once

#include <cstdint>

#include "gridxls/xls_variant.h"

namespace qm::gridxls {

struct TXlsCellValue {
  TXlsVariant Value;
  int32_t XF = -1;
  bool IsFormula = false;
};

}  // namespace qm::gridxls
