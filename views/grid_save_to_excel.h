// SaveToExcel: a range of a list grid written through the workbook bridge
// (gridxls::TGvGridExcelIO) as an Excel 97-2003 workbook, with the
// screen's colours, fonts, column widths and number formats; the grid
// content starts on the sheet's third row. Nothing is opened: the caller
// offers to show the saved file, as after any export. Cells are formulas
// only where the bridge's
// OnGetCellFormula gives one; a list text is never taken for a formula.
//
// An existing file of that name is replaced only by the complete new
// workbook; a failed export leaves it as it was and is reported.
#pragma once

#include <string>

#include "gridxls/grid_excel_io.h"
#include "views/list_grid.h"
#include "views/list_grid_excel_source.h"

namespace qm::views {

// withRow0 and withCol0 write the heading row and the row-number column.
// False (after the error is shown) when the workbook could not be made.
bool SaveToExcel(TQMGvStringGrid& grid, const std::string& fileName, const TGridExcelRange& range,
                 gridxls::TGvGridExcelIO& io, bool withRow0, bool withCol0);
// The same with a bridge of its own and its default options.
bool SaveToExcel(TQMGvStringGrid& grid, const std::string& fileName, const TGridExcelRange& range, bool withRow0,
                 bool withCol0 = false);

}  // namespace qm::views
