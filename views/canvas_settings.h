// The look of a canvas in one record (typeface, size, style, brush and
// text colours), as printing, copying and exporting a grid set it for
// each kind of cell: the fixed cells', the data cells', bold for header
// lines.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/canvas.h"
#include "views/list_grid.h"

namespace qm::views {

struct TCanvasSettings {
  std::u16string fontname;
  int32_t fontsize = 0;
  platform::TFontStyle fontstyle = platform::TFontStyle::None;
  platform::TColor brushcolour = platform::clWhite;
  platform::TColor fontcolour = platform::clBlack;

  bool operator==(const TCanvasSettings&) const = default;
};

TCanvasSettings CanvasSettingsOf(const platform::TCanvas& canvas);
// The fixed font with the fixed colour.
TCanvasSettings FixedCanvasSettings(const TQMGvStringGrid& grid);
// The grid's font and colour.
TCanvasSettings NormalCanvasSettings(const TQMGvStringGrid& grid);
// The grid's font made bold, with the grid's colour.
TCanvasSettings BoldCanvasSettings(const TQMGvStringGrid& grid);
// For cell (ACol, ARow a grid row): bold for a header line, fixed for the
// heading row and the row-number column, else the settings the grid's
// canvas has (current).
TCanvasSettings CellCanvasSettings(const TQMGvStringGrid& grid, int32_t ACol, int32_t ARow,
                                   const TCanvasSettings& current);
void ApplyCanvasSettings(platform::TCanvas& canvas, const TCanvasSettings& settings);

}  // namespace qm::views
