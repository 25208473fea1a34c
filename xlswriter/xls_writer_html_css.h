// The CSS text of a cell for the HTML writer: font, colours, alignment,
// fill and borders of the cell's format, one declaration per line, each
// line ended by CR LF. Cells of equal formats give equal texts, which the
// page shares as one style class.
#pragma once

#include <string>

namespace qm::xlswriter {

class TCell;

std::string CellCSSText(const TCell& ACell);

}  // namespace qm::xlswriter
