// Keys and mouse actions of the grid: moving the current cell, extending
// and picking the selection, heading clicks, moving and sizing columns.
#include <algorithm>
#include <cstdlib>

#include "platform/window/draw_grid.h"

namespace qm::platform {

namespace {

// How near a column's right edge a press starts sizing it, and how far the
// mouse must go before a pressed heading starts moving its column.
constexpr int32_t kSizingMargin = 3;
constexpr int32_t kMoveThreshold = 5;

}  // namespace

// Works out where a key would take the current cell, without moving it. Returns false for keys
// that don't navigate and for a grid with no scrollable cells. A blocked move still returns true
// with the target at the edge, or at the current cell for Left and Right under goRowSelect.
bool TDrawGrid::KeyTarget(uint16_t key, TShiftState shift, TGridCoord& target) const {
  const int32_t first_col = fFixedCols;
  const int32_t last_col = ColCount() - 1;
  const int32_t first_row = fFixedRows;
  const int32_t last_row = fRowCount - 1;
  const bool rows_only = Options.Has(TGridOption::goRowSelect);
  // With whole rows selected, Home and End go up and down as with Ctrl.
  const bool to_row_end = (shift & ssCtrl) != 0 || rows_only;
  target = fCurrent;
  switch (key) {
    case VK_UP: --target.Y; break;
    case VK_DOWN: ++target.Y; break;
    case VK_LEFT: if (!rows_only) --target.X; break;
    case VK_RIGHT: if (!rows_only) ++target.X; break;
    case VK_PRIOR: target.Y -= VisibleRowCount(); break;
    case VK_NEXT: target.Y += VisibleRowCount(); break;
    case VK_HOME:
      target.X = first_col;
      if (to_row_end) target.Y = first_row;
      break;
    case VK_END:
      target.X = last_col;
      if (to_row_end) target.Y = last_row;
      break;
    default: return false;
  }
  // Must come before the clamps, since std::clamp needs its lower bound not to exceed the upper
  // one.
  if (last_col < first_col || last_row < first_row) return false;
  target.X = std::clamp(target.X, first_col, last_col);
  target.Y = std::clamp(target.Y, first_row, last_row);
  return true;
}

// The view scrolls by the rows really moved: from row 45 with last row 49, a page of 8 scrolls by
// 4. SetTopRow comes before FocusCell because the distance is taken from fCurrent, which must
// still be the old cell.
void TDrawGrid::DoKeyDown(uint16_t& key, TShiftState shift) {
  TGridCoord target;
  if (!KeyTarget(key, shift, target)) return;
  // A page move scrolls the view by the page as well.
  if (key == VK_PRIOR || key == VK_NEXT) SetTopRow(fTopRow + (target.Y - fCurrent.Y));
  FocusCell(target.X, target.Y, (shift & ssShift) != 0);
}

// Remembers the pressed cell and position for MouseMove and FinishHeadingAction. With the right
// edge at 100, a press at 97 starts sizing if goColSizing is on, while one at 96 counts as a
// heading press.
void TDrawGrid::StartHeadingAction(TGridCoord cell, int32_t x) {
  fPressedCell = cell;
  fPressX = x;
  const TRect rect = CellRect(cell.X, cell.Y);
  const bool on_right_edge = std::abs(x - rect.Right) <= kSizingMargin;
  fMouseAction = Options.Has(TGridOption::goColSizing) && on_right_edge ? TMouseAction::SizingColumn
                                                                          : TMouseAction::PressingHeading;
}

// Rows are sized only from the fixed columns, at the bottom edge of a row below the fixed ones. On
// false nothing has changed, and MouseDown goes on to its other cases.
bool TDrawGrid::StartRowSizing(TGridCoord cell, int32_t y) {
  if (!Options.Has(TGridOption::goRowSizing) || cell.X >= fFixedCols || cell.Y < fFixedRows) return false;
  if (std::abs(y - CellRect(cell.X, cell.Y).Bottom) > kSizingMargin) return false;
  fPressedCell = cell;
  fMouseAction = TMouseAction::SizingRow;
  return true;
}

void TDrawGrid::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  const TGridCoord cell = MouseToCell(x, y);
  if (button == TMouseButton::mbLeft && cell.X >= 0 && !StartRowSizing(cell, y)) {
    if (cell.Y < fFixedRows && cell.X >= fFixedCols) {
      StartHeadingAction(cell, x);
    } else if (IsScrollableCell(cell.X, cell.Y)) {
      // A Ctrl press toggles the row and moves the current cell but starts no Selecting action, so
      // dragging on doesn't extend a range.
      if ((shift & ssCtrl) != 0 && DisjunctRowSelect) {
        ToggleDisjunctRow(cell.Y);
        // A drag selects only if FocusCell succeeded and goRangeSelect is on.
        FocusCell(cell.X, cell.Y, false);
      } else if (FocusCell(cell.X, cell.Y, (shift & ssShift) != 0) && Options.Has(TGridOption::goRangeSelect)) {
        fMouseAction = TMouseAction::Selecting;
      }
    }
  }
  if (OnMouseDown) OnMouseDown(button, shift, x, y);
}

void TDrawGrid::DblClick() {
  if (OnDblClick) OnDblClick();
}

void TDrawGrid::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  switch (fMouseAction) {
    case TMouseAction::Selecting: {
      const TGridCoord cell = MouseToCell(x, y);
      // Skipping the current cell avoids focusing it again on each small movement within it;
      // positions off the scrollable cells leave the selection as it was.
      if (IsScrollableCell(cell.X, cell.Y) && !(cell == fCurrent)) FocusCell(cell.X, cell.Y, true);
      break;
    }
    case TMouseAction::SizingColumn: {
      const TRect rect = CellRect(fPressedCell.X, fPressedCell.Y);
      // Measured from the column's left edge: with Left at 40, x at 100 gives 60, and anything
      // left of 40 gives 0.
      int32_t width = std::max(0, x - rect.Left);
      // Takes the width by reference, so a change made there is what SetColWidths gets.
      UpdateColSize(fPressedCell.X, width);
      SetColWidths(fPressedCell.X, width);
      break;
    }
    case TMouseAction::SizingRow:
      SetRowHeights(fPressedCell.Y, std::max(0, y - CellRect(fPressedCell.X, fPressedCell.Y).Top));
      break;
    case TMouseAction::PressingHeading:
      // Pressed at 120, the mouse at 124 can still make a click; at 125 the press becomes a move
      // and stays one until release, even if the mouse comes back.
      if (Options.Has(TGridOption::goColMoving) && std::abs(x - fPressX) >= kMoveThreshold)
        fMouseAction = TMouseAction::MovingColumn;
      break;
    default: break;
  }
  if (OnMouseMove) OnMouseMove(shift, x, y);
}

// A press that never became a move counts as a click only when released on the same heading cell;
// released elsewhere it does nothing.
void TDrawGrid::FinishHeadingAction(int32_t x, int32_t y) {
  const TGridCoord cell = MouseToCell(x, y);
  if (fMouseAction == TMouseAction::PressingHeading) {
    if (cell == fPressedCell) ColumnSortClicked(fPressedCell.X);
    return;
  }
  // A column let go of beyond the grid's edge goes to the nearest end.
  int32_t to = cell.X;
  if (to < 0) to = x < 0 ? fFixedCols : ColCount() - 1;
  // A drop on the fixed columns lands on the first column after them, so no column is moved in
  // among the fixed ones.
  MoveColumn(fPressedCell.X, std::max(to, fFixedCols));
}

void TDrawGrid::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (button == TMouseButton::mbLeft &&
      (fMouseAction == TMouseAction::PressingHeading || fMouseAction == TMouseAction::MovingColumn))
    FinishHeadingAction(x, y);
  // Reset only after FinishHeadingAction, which still reads the action, and before OnMouseUp, so
  // the handler finds the grid idle. Releasing another button leaves the drag going.
  if (button == TMouseButton::mbLeft) fMouseAction = TMouseAction::None;
  if (OnMouseUp) OnMouseUp(button, shift, x, y);
}

void TDrawGrid::ColumnSortClicked(int32_t col) {
  if (OnColumnClick) OnColumnClick(col);
}

void TDrawGrid::UpdateColSize(int32_t /*col*/, int32_t& /*newWidth*/) {}

}  // namespace qm::platform
