// What the result lists of plots, links, clusters, key words and key-word
// databases share when the grid asks them for a cell: a numeric cell's kind
// follows its column's decimals, and a computed column's value comes from
// the list's formulas, numbered after the standard columns of its list type.
#pragma once

#include <cstdint>

#include "datamodel/base_data_class.h"
#include "datamodel/drawgrid_data_rec.h"
#include "platform/rt/types.h"

namespace qm::concordance {

// Makes rec a numeric cell showing value: a decimal cell when its column
// shows decimals, a whole number otherwise.
void SetNumericCell(datamodel::drawgrid_data_rec& rec, double value);

// SetNumericCell; a percentage column also takes the colour of its value
// when the user has percentages coloured.
void SetColouredNumericCell(datamodel::drawgrid_data_rec& rec, double value);

// The value at ARow of list's computed column ACol, list being of list
// type `type`.
float ComputedColumnValue(datamodel::TQMBaseDataClass& list, platform::list_type type, int32_t ACol, int32_t ARow);

}  // namespace qm::concordance
