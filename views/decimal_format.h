// DecimalFormatIt: how a cell's display record becomes the text a grid
// shows, copies, exports, speaks and reports on the status bar. Numbers
// get their column's decimals (and thousands separators on screen), dates
// their period, text its column's case; plot and time-line cells are
// described in words.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "views/grid_cell_rec.h"

namespace qm::views {

// What the formatting depends on besides the record.
struct TCellFormatContext {
  bool separating_thousands = true;
  bool doing_excel = false;  // a workbook export: never thousands separators
  uint32_t lcid = 1033;      // the language text is cased in
  int32_t fixed_rows = 1;    // rows before the first data row
  bool for_statusbar = false;
  // Descriptions of plot and time-line cells, asked only for the status bar.
  std::function<std::u16string(const TGridCellRec& rec)> plot_data_as_string;
  std::function<std::u16string(const TGridCellRec& rec)> timeline_data_as_string;
};

// Alignments of 4 and above are drawn by the grid's special painters (or
// not at all); on the heading row 4 to 7 are centred.
inline constexpr uint8_t kAlignCentred = 0;
inline constexpr uint8_t kAlignConcordanceLine = 6;

// Fills aData.text from its value by data kind, on list row ARow (0 is
// the heading row). Kinds above 5 are left as they are.
void DecimalFormatIt(TGridCellRec& aData, int32_t ARow, const TCellFormatContext& context);

}  // namespace qm::views
