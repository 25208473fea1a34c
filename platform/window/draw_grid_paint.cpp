// Painting the grid: the cells in view with their states, through the
// owner's OnDrawCell or as plain text, and the grid lines between them.
#include "platform/window/draw_grid.h"
#include "platform/window/system_colours.h"
#include "platform/window/widget_painting.h"

namespace qm::platform {

// Paints the whole grid on each call: Paint fills the background, walks the rows and columns in
// view, works out each cell's state and rectangle, and has DrawCell fill and draw it before adding
// the grid lines. DrawCell fills the cell's background first, so OnDrawCell draws over a ready
// background and replaces only the text. A fixed cell keeps FixedColor even when selected.
void TDrawGrid::DrawCell(TCanvas& canvas, int32_t col, int32_t row, const TRect& rect, TGridDrawState state) {
  const bool highlighted = state.gdSelected && !state.gdFixed;
  canvas.Brush.Color = ColorToRGB(state.gdFixed ? FixedColor : highlighted ? clHighlight : Color);
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.FillRect(rect);
  if (OnDrawCell) {
    OnDrawCell(canvas, col, row, rect, state);
    return;
  }
  canvas.Font = Font;
  canvas.Font.Color = ColorToRGB(highlighted ? clHighlightText : Font.Color);
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.TextOut(rect.Left + kTextMargin, rect.Top + kTextMargin, GetFormattedCell(col, row));
}

// InView gives positions relative to the grid, so area.Left and area.Top are added to each.
void TDrawGrid::Paint(TCanvas& canvas, const TRect& area) {
  canvas.Brush.Color = ColorToRGB(Color);
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.FillRect(area);
  const std::vector<TLaneInView> columns = ColumnAxis().InView(fLeftCol);
  const std::vector<TLaneInView> rows = RowAxis().InView(fTopRow);
  for (const TLaneInView& row : rows) {
    for (const TLaneInView& column : columns) {
      const bool fixed = row.Index < fFixedRows || column.Index < fFixedCols;
      const TGridDrawState state{.gdSelected = IsCellSelected(column.Index, row.Index),
                                 .gdFocused = column.Index == fCurrent.X && row.Index == fCurrent.Y,
                                 .gdFixed = fixed};
      TRect cell{area.Left + column.Start, area.Top + row.Start, area.Left + column.Start + column.Size,
                 area.Top + row.Start + row.Size};
      // A merged area is drawn once, from its top-left cell, over all its
      // cells.
      if (const std::optional<TGridRect> merged = MergedArea(column.Index, row.Index)) {
        if (column.Index != merged->Left || row.Index != merged->Top) continue;
        // The rectangle starts as the first cell's own and grows by a line and a width per further
        // column: 40 wide, joined with a 50-wide column over a 1-wide line, makes 91.
        for (int32_t c = merged->Left + 1; c <= merged->Right; ++c) cell.Right += GridLineWidth + ColWidths(c);
        for (int32_t r = merged->Top + 1; r <= merged->Bottom; ++r) cell.Bottom += GridLineWidth + RowHeights(r);
      }
      DrawCell(canvas, column.Index, row.Index, cell, state);
      canvas.Brush.Color = ColorToRGB(GridLineColor);
      const TGridOption vertical = fixed ? TGridOption::goFixedVertLine : TGridOption::goVertLine;
      const TGridOption horizontal = fixed ? TGridOption::goFixedHorzLine : TGridOption::goHorzLine;
      // Lines lie just outside the cell's rectangle, along its right and bottom edges. The
      // horizontal one runs on by GridLineWidth to fill the corner where both meet.
      if (Options.Has(vertical)) canvas.FillRect({cell.Right, cell.Top, cell.Right + GridLineWidth, cell.Bottom});
      if (Options.Has(horizontal))
        canvas.FillRect({cell.Left, cell.Bottom, cell.Right + GridLineWidth, cell.Bottom + GridLineWidth});
    }
  }
  // Everything in view has just been drawn, so the pending marks for the grid, cells and rows are
  // all settled.
  fWholeGridInvalid = false;
  fInvalidCells.clear();
  fInvalidRows.clear();
}

}  // namespace qm::platform
