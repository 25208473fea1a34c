// A list grid's cells for the search-and-replace dialog.
#include "views/list_grid_cells.h"

namespace qm::views {

// Turns grid positions into what the search reads: a cell's text goes from grid row to data row to
// display record, then through decimal formatting, while headings are fetched afresh on each call
// for the grid's current list.
datamodel::TGrid_header_array TListGridCells::Headings() const {
  return fGrid.GetGridHeaders(fGrid.CurrentListType(), fGrid.CurrentQMList);
}

std::vector<datamodel::TVisibleCaption> TListGridCells::SearchableColumns(int32_t column, int32_t& position) const {
  return datamodel::VisibleCaptionsOfHeadingArray(Headings(), column, position);
}

bool TListGridCells::ColumnIsNumerical(int32_t column) const {
  const datamodel::TGrid_header_array headings = Headings();
  return column >= 0 && column < static_cast<int32_t>(headings.size()) &&
         headings[static_cast<std::size_t>(column)].is_numeric;
}

bool TListGridCells::CellText(int32_t column, int32_t row, std::u16string& text) {
  const int32_t list_row = fGrid.GridRowToDataRow(row);
  // Entries have data rows from 1 up. On false, text is left as it was, so the caller must test
  // the result.
  if (list_row < 1) return false;
  TGridCellRec rec = fGrid.GetADrawgridDataRec(column, list_row, ColumnIsNumerical(column));
  fGrid.DecimalFormatIt(rec, column, list_row);
  text = rec.prefix + rec.text + rec.suffix;
  return true;
}

void TListGridCells::ShowHit(int32_t column, int32_t row) {
  fGrid.SelectACell(column, row);
  fGrid.SetFocus();
}

}  // namespace qm::views
