// Cells and word-cloud rows of the entry-row lists; see entry_rows_list.h.
#include "keywords/entry_rows_list.h"

#include "concordance/grid_cells.h"

namespace qm::keywords {

// Turns an entry row into a grid cell: the base list settles the column and the kind of cell, then
// a number comes from CellValue or a text from the list's own FillTextCell. Word clouds step
// through the same rows by a counter kept in the list.
datamodel::drawgrid_data_rec TKWEntryRowsList::DrawgridDataRec(int32_t ACol, int32_t& ARow,
                                                               datamodel::grid_alternatives aGridKind,
                                                               bool textOnly) {
  datamodel::drawgrid_data_rec rec = TQMBaseList::DrawgridDataRec(ACol, ARow, aGridKind, textOnly);
  if (!rec.in_data || rec.fixed_cell || ARow < 0 || ARow >= Count()) return rec;
  if (rec.is_numeric) {
    const double value = CellValue(rec.cell_column, ARow);
    if (ColoursPercentages())
      concordance::SetColouredNumericCell(rec, value);
    else
      concordance::SetNumericCell(rec, value);
    NumericCellShown(ARow);
    return rec;
  }
  rec.data_kind = datamodel::TDataKind::Text;
  FillTextCell(rec, ARow);
  return rec;
}

int32_t TKWEntryRowsList::NextCloudRow() {
  const int32_t row = nextWordCloudNum++;
  // The counter moves on even past the end: from 0, a list of two rows gives 0, 1, then -1.
  return row >= 0 && row < Count() ? row : -1;
}

}  // namespace qm::keywords
