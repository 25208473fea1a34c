// TGridCellRec: the display record a list grid paints one cell from: the
// list's own record (drawgrid_data_rec) and the few things the grid adds on
// its way to the screen (whether the cell lies in the sort column, the
// periods of a time-line cell). The list fills the first part; the grid and
// its owner's data tweak fill the rest.
#pragma once

#include "concordance/derived_lists.h"
#include "datamodel/drawgrid_data_rec.h"

namespace qm::views {

struct TGridCellRec : datamodel::drawgrid_data_rec {
  TGridCellRec() = default;
  explicit TGridCellRec(datamodel::drawgrid_data_rec rec) : drawgrid_data_rec(std::move(rec)) {}

  bool sorted_column = false;  // the cell's data column is the list's sort column
  concordance::TTimeLineDataRec timeline;  // the periods of a time-line cell
  // A concordance-line cell (alignment 6): the line, where its search word
  // starts (1-based) and how many characters it has.
  std::u16string conc_line;
  int32_t midpoint = 0;
  int32_t hit_characters = 0;
};

}  // namespace qm::views
