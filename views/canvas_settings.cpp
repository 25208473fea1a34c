// Canvas settings of a grid's cells.
#include "views/canvas_settings.h"

#include "platform/window/system_colours.h"

namespace qm::views {

namespace {

// Copies the look of a grid or canvas into a plain record and writes such a record back onto a
// canvas. CellCanvasSettings chooses the record for a cell by its data row and column. Records
// hold copies, so a look taken with CanvasSettingsOf can be put back with ApplyCanvasSettings
// after the canvas was changed.
TCanvasSettings SettingsOfFont(const platform::TFont& font, platform::TColor brush) {
  return {.fontname = font.Name,
          .fontsize = font.Size,
          .fontstyle = font.Style,
          .brushcolour = platform::ColorToRGB(brush),
          .fontcolour = font.Color};
}

}  // namespace

// The brush colour is taken as the canvas holds it, without the ColorToRGB step that
// SettingsOfFont applies.
TCanvasSettings CanvasSettingsOf(const platform::TCanvas& canvas) {
  return {.fontname = canvas.Font.Name,
          .fontsize = canvas.Font.Size,
          .fontstyle = canvas.Font.Style,
          .brushcolour = canvas.Brush.Color,
          .fontcolour = canvas.Font.Color};
}

TCanvasSettings FixedCanvasSettings(const TQMGvStringGrid& grid) { return SettingsOfFont(grid.FixedFont, grid.FixedColor); }

TCanvasSettings NormalCanvasSettings(const TQMGvStringGrid& grid) { return SettingsOfFont(grid.Font, grid.Color); }

TCanvasSettings BoldCanvasSettings(const TQMGvStringGrid& grid) {
  TCanvasSettings settings = NormalCanvasSettings(grid);
  // Adds bold to the styles already set, so an italic grid font becomes bold italic.
  settings.fontstyle = settings.fontstyle | platform::TFontStyle::fsBold;
  return settings;
}

TCanvasSettings CellCanvasSettings(const TQMGvStringGrid& grid, int32_t ACol, int32_t ARow,
                                   const TCanvasSettings& current) {
  const int32_t dr = grid.GridRowToDataRow(ARow);
  // Tested before the column, so a header line is bold in column 0 too.
  if (dr < 0) return BoldCanvasSettings(grid);
  if (dr == 0 || ACol == 0) return FixedCanvasSettings(grid);
  return current;
}

void ApplyCanvasSettings(platform::TCanvas& canvas, const TCanvasSettings& settings) {
  canvas.Font.Name = settings.fontname;
  canvas.Font.Size = settings.fontsize;
  canvas.Font.Style = settings.fontstyle;
  canvas.Font.Color = settings.fontcolour;
  canvas.Brush.Color = settings.brushcolour;
}

}  // namespace qm::views
