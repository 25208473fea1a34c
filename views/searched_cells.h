// What the search-and-replace dialog searches: the cells of one column of
// a grid, row by row, as the grid shows them. A list grid gives them
// through TListGridCells (list_grid_cells.h); other grids give their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/heading_sets.h"

namespace qm::views {

class TSearchedCells {
public:
  virtual ~TSearchedCells() = default;
  // The columns the user may choose from (caption and column number) and
  // the entry of column, -1 when it is not among them.
  virtual std::vector<datamodel::TVisibleCaption> SearchableColumns(int32_t column, int32_t& position) const = 0;
  virtual int32_t CurrentColumn() const = 0;
  virtual int32_t CurrentRow() const = 0;
  virtual int32_t RowCount() const = 0;
  // The column's numbers are searched as they are shown.
  virtual bool ColumnIsNumerical(int32_t column) const = 0;
  // False when the row has no cell to search (a heading row).
  virtual bool CellText(int32_t column, int32_t row, std::u16string& text) = 0;
  // Moves the grid to the hit's cell and selects its row.
  virtual void ShowHit(int32_t column, int32_t row) = 0;
  virtual void Repaint() = 0;
};

}  // namespace qm::views
