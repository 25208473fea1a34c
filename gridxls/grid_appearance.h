// How a grid cell's appearance becomes a workbook cell format when the
// bridge exports a grid: font, fill, borders, text rotation, alignment and
// number format, with grid colours mapped onto the workbook's palette.
//
// Borders: a grid draws a border on one side of a line between two cells;
// a sheet keeps it on each cell. The row-border memory carries a cell's
// bottom border down to the next exported cell of its grid column, as its
// top border, and a right border across to the next cell, as its left one.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "gridxls/file_values.h"
#include "gridxls/gv_string_grid.h"
#include "gridxls/gx_format.h"

namespace qm::gridxls {

class TExcelFile;

struct TOneRowBorder {
  bool HasBottom = false;
  bool HasRight = false;
  int32_t BottomColor = 0;
  int32_t RightColor = 0;
};
// One entry per grid column (hidden ones included), plus 2.
using TRowBorderArray = std::vector<TOneRowBorder>;

// Palette colours (engine indexes 1 to 56) chosen for the grid's colours.
// With no UsedColors every colour maps to its nearest palette colour; with
// them, a colour no entry matches exactly takes over the unused entry
// nearest to it (entries 1, 2 and 56 never), while any is left.
class TGridColourChooser {
 public:
  TGridColourChooser(TExcelFile& aFile, BooleanArray aUsedColors)
      : FFile(aFile), FUsedColors(std::move(aUsedColors)) {}
  int32_t NearestColorIndex(TGvColor Colour);

 private:
  // The nearest of indexes 1..55 that Allowed lets through; 0 when none.
  template <class TAllowed>
  int32_t Nearest(TGvColor Colour, TAllowed Allowed) const;
  TGvColor Palette(int32_t Index) const;

  TExcelFile& FFile;
  BooleanArray FUsedColors;
};

struct TGridCellPlace {
  int32_t Col = 0;  // the real grid column
  int32_t Row = 0;
  int32_t SpanX = 0;  // further columns merged into the cell
};

// Gives F the grid's font, fill, borders, rotation, alignment and (for a
// grid of spreadsheet-style formats) number format of the cell.
void ApplyGridAppearance(const TGvStringGrid& Grid, const TGridCellPlace& Cell, bool ExportHardBorders,
                         TGxFormat& F, TGridColourChooser& Colours, TRowBorderArray& Memory);

// The border step alone.
void ExportCellBorders(const TGvStringGrid& Grid, const TGridCellPlace& Cell, bool ExportHardBorders,
                       TGxFormat& F, TGridColourChooser& Colours, TRowBorderArray& Memory);

// The workbook rotation of a grid angle in degrees, or none for angles the
// workbook cannot show (91 to 269 after reduction).
std::optional<uint8_t> RotationOfAngle(int32_t Angle);

}  // namespace qm::gridxls
