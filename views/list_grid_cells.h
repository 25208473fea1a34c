// TListGridCells: the cells of a list grid as the search-and-replace
// dialog searches them: one column's cells as the grid shows them (numbers
// with their decimals), the list's visible columns to choose from.
#pragma once

#include "views/list_grid.h"
#include "views/searched_cells.h"

namespace qm::views {

class TListGridCells : public TSearchedCells {
public:
  // The grid must outlive this.
  explicit TListGridCells(TQMGvStringGrid& grid) : fGrid(grid) {}

  std::vector<datamodel::TVisibleCaption> SearchableColumns(int32_t column, int32_t& position) const override;
  int32_t CurrentColumn() const override { return fGrid.Col(); }
  int32_t CurrentRow() const override { return fGrid.Row(); }
  int32_t RowCount() const override { return fGrid.RowCount(); }
  bool ColumnIsNumerical(int32_t column) const override;
  // Rows before the first entry (header lines, the heading row) have none.
  bool CellText(int32_t column, int32_t row, std::u16string& text) override;
  void ShowHit(int32_t column, int32_t row) override;
  void Repaint() override { fGrid.InvalidateGrid(); }

private:
  datamodel::TGrid_header_array Headings() const;
  TQMGvStringGrid& fGrid;
};

}  // namespace qm::views
