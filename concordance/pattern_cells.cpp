// The cells of the pattern list: a frequency column's number, or a
// position's word, followed by its frequency when the list is asked for
// the data a status bar shows.
#include "concordance/concordance_error.h"
#include "concordance/derived_lists.h"
#include "concordance/grid_cells.h"
#include "concordance/pattern_compute.h"
#include "platform/rt/format.h"
#include "platform/rt/resources.h"

namespace qm::concordance {

datamodel::drawgrid_data_rec TPatternsList::DrawgridDataRec(int32_t ACol, int32_t& ARow,
                                                            datamodel::grid_alternatives aGridKind, bool textOnly) {
  datamodel::drawgrid_data_rec rec = TQMBaseList::DrawgridDataRec(ACol, ARow, aGridKind, textOnly);
  if (!rec.in_data || rec.fixed_cell || ARow < 0 || ARow >= Count()) return rec;
  const int32_t d = rec.cell_column;
  if (rec.is_numeric) {
    SetColouredNumericCell(rec, OnNumericalData(d, ARow));
    return rec;
  }
  rec.data_kind = datamodel::TDataKind::Text;
  rec.text = PatternWord(*this, ARow, d - 1);
  if (GetDataForStatusbar) {
    const int32_t freq = PatternFrequency(*this, ARow, d - 1);
    rec.text = freq > 0 ? rec.text + u" (" + platform::IntToDecStr(freq) + u")"
                        : platform::ResourceText("_QMBelowCollocMinFreq");
  }
  return rec;
}

}  // namespace qm::concordance
