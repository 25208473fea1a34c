// The grid the grid tests start from: 5 columns of 50 pixels and 20 rows
// of 20 pixels with one fixed row and column, 1-pixel grid lines, in a
// client area of 200 x 100 (columns start at 0, 51, 102, 153; rows at 0,
// 21, 42, 63, 84, so three scrollable rows fit wholly), and cells whose
// text names them ("c2r3").
#pragma once

#include <string>

#include "platform/window/draw_grid.h"

namespace qm::platform::testing {

inline std::u16string CellName(int32_t col, int32_t row) {
  const std::string name = "c" + std::to_string(col) + "r" + std::to_string(row);
  return {name.begin(), name.end()};
}

inline void ShapeTestGrid(TDrawGrid& grid) {
  grid.SetColCount(5);
  grid.SetRowCount(20);
  grid.SetFixedCols(1);
  grid.SetFixedRows(1);
  grid.SetDefaultColWidth(50);
  grid.SetDefaultRowHeight(20);
  grid.SetBounds(0, 0, 200, 100);
  grid.OnGetCellText = CellName;
}

}  // namespace qm::platform::testing
