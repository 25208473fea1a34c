// The data cells of the link and cluster lists; see link_cluster_sorting.h.
#include "concordance/grid_cells.h"
#include "keywords/link_cluster_sorting.h"

namespace qm::keywords {

datamodel::drawgrid_data_rec TKWWordKeyedList::DrawgridDataRec(int32_t ACol, int32_t& ARow,
                                                               datamodel::grid_alternatives aGridKind,
                                                               bool textOnly) {
  // The base list fills the record first and decides which cells hold data; ARow goes in by
  // reference, so its range is checked after that call. Cells without data, fixed cells and rows
  // outside the list return as the base made them.
  datamodel::drawgrid_data_rec rec = TQMBaseList::DrawgridDataRec(ACol, ARow, aGridKind, textOnly);
  if (!rec.in_data || rec.fixed_cell || ARow < 0 || ARow >= Count()) return rec;
  if (rec.is_numeric) {
    concordance::SetColouredNumericCell(rec, NumericalData(rec.cell_column, ARow));
    return rec;
  }
  rec.data_kind = datamodel::TDataKind::Text;
  rec.text = EntryText(rec.cell_column, ARow);
  return rec;
}

}  // namespace qm::keywords
