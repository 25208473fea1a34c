// drawgrid_data_rec: everything a grid needs to draw one cell. A list fills
// it on request (TQMBaseDataClass::DrawgridDataRec); the grid keeps no cell
// text of its own. It begins with a copy of the column's heading and goes on
// with the cell's data. The comments give the offsets that the record's
// consumers know the fields by.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "datamodel/annotations.h"
#include "datamodel/grid_heading.h"

namespace qm::datamodel {

enum class TDataKind : uint8_t {
  Text = 0,
  WholeNumber = 1,
  Decimal = 2,
  PlotData = 3,
  Date = 4,
  TimeLine = 5,
};

struct drawgrid_data_rec : grid_head_type32 {
  TDataKind data_kind = TDataKind::Text;      // 204
  int32_t cell_column = 0;                    // 208: the data column of the cell
  int32_t cell_row = 0;                       // 220: the grid row asked for
  const TExtraFontList* extra_fonts = nullptr;  // 228
  bool deleted = false;                       // 232
  bool joined_elsewhere = false;              // 233
  bool has_joined = false;                    // 234
  bool matched = false;                       // 235
  uint8_t mark = 0;                           // 236: 0 none, 1 or 2
  std::vector<int64_t> plot_data;             // hit positions of a plot cell
  // Despite its name, the words of the row's text: the painter spreads the
  // positions across this many words.
  int32_t plot_hits = 0;
  int32_t plot_span = 0;                      // words of the longest text, for uniform plots
  std::u16string prefix;                      // 376
  std::u16string suffix;                      // 380
  std::u16string text;                        // 384
  double value = 0;                           // 392: a number in double, so that tiny p values keep their size
  bool in_data = false;                       // 397: a data row
  bool fixed_cell = false;                    // 398: heading row or row-number column
  bool main_column = false;                   // 399: the list's main word column
  // 401: value is a per cent (of raw_value's whole), shown as such and
  // written to a workbook divided by 100.
  bool as_percent = false;
  bool file_missing = false;                  // the cell names a text no longer on disk
  bool has_prefix = false;                    // 405
  bool has_suffix = false;                    // 406
  float raw_value = 0;                        // 408: what a per cent was taken of
  double julian_date = 0;                     // 488
  // The cell holds two numbers, which a workbook export writes to two
  // columns.
  bool value_pair = false;
  float pair_first = 0;
  float pair_second = 0;
};

}  // namespace qm::datamodel
