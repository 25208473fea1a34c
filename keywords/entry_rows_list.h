// TKWEntryRowsList: the key-word result lists whose grid data rows are their
// entries one to one (key words, key-word databases and their associates,
// links, link clusters). A data cell of an entry row is either a number from
// NumericalData or a text the list fills in; word clouds take the entry rows
// in turn.
#pragma once

#include <cstdint>

#include "datamodel/base_list.h"

namespace qm::keywords {

class TKWEntryRowsList : public datamodel::TQMBaseList {
public:
  using TQMBaseList::TQMBaseList;

  datamodel::drawgrid_data_rec DrawgridDataRec(int32_t ACol, int32_t& ARow, datamodel::grid_alternatives aGridKind,
                                               bool textOnly) final;

protected:
  // Fills the text cell rec (of data column rec.cell_column) of entry row
  // `row`; it comes as a text cell without text.
  virtual void FillTextCell(datamodel::drawgrid_data_rec& rec, int32_t row) = 0;
  // Whether percentage cells take the colour of their value, where the
  // user has percentages coloured.
  virtual bool ColoursPercentages() const { return false; }
  // The number a numeric cell shows, shows in exports and copies: by
  // default NumericalData; a list whose numbers do not fit a float (p values
  // far below 1e-38) gives them here in double.
  virtual double CellValue(int32_t ACol, int32_t ARow) { return NumericalData(ACol, ARow); }
  // Told of every numeric cell shown, with its entry row.
  virtual void NumericCellShown(int32_t /*row*/) {}

  // The entry row the word cloud takes next, counted on; -1 past the rows.
  int32_t NextCloudRow();
};

}  // namespace qm::keywords
