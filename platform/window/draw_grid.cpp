// The grid's shape, column order, view, current cell, selection and
// repainting bookkeeping.
#include "platform/window/draw_grid.h"

#include <algorithm>

namespace qm::platform {

// Holds two parallel lanes, fColumnOrder and fColWidths, both indexed by displayed position, while
// widths still to be measured are keyed by real column. The setters of counts, fixed lanes and
// default sizes end in KeepPositionsInside, which pulls the current cell, anchor, selection and
// view back into range. Questions about the view go through a TGridAxis built for the moment,
// which reads sizes through ColWidths and RowHeights; those run any owed measuring first. Cell
// moves pass through FocusCell, and changes are noted for painting either as one whole-grid flag
// or as lists of rows and cells.
TGridRect GridRectFromCorners(TGridCoord a, TGridCoord b) {
  return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// The counts come before the fixed counts, because SetFixedCols and SetFixedRows clamp to the
// counts in force and would otherwise give 0.
TDrawGrid::TDrawGrid() {
  Color = clWindow;
  SetColCount(5);
  SetRowCount(5);
  SetFixedCols(1);
  SetFixedRows(1);
}

// --- shape -------------------------------------------------------------

void TDrawGrid::SetColCount(int32_t count) {
  count = std::max(0, count);
  // Real columns past the new count go, from wherever they are shown, with
  // their widths; new ones come at the end.
  std::vector<int32_t> order;
  std::vector<int32_t> widths;
  for (size_t position = 0; position < fColumnOrder.size(); ++position) {
    if (fColumnOrder[position] >= count) continue;
    order.push_back(fColumnOrder[position]);
    widths.push_back(fColWidths[position]);
  }
  // The kept columns are numbered without gaps, so their number is also the first new real column.
  // When shrinking it equals count already and the loop adds nothing.
  for (int32_t column = static_cast<int32_t>(order.size()); column < count; ++column) {
    order.push_back(column);
    widths.push_back(fDefaultColWidth);
  }
  fColumnOrder = std::move(order);
  fColWidths = std::move(widths);
  // Without this a column added again later under the same number would inherit the old widening.
  std::erase_if(fOwedWidenings, [count](const auto& owed) { return owed.first >= count; });
  fFixedCols = std::min(fFixedCols, count);
  KeepPositionsInside();
}

void TDrawGrid::SetRowCount(int32_t count) {
  fRowCount = std::max(0, count);
  std::erase_if(fRowHeights, [this](const auto& entry) { return entry.first >= fRowCount; });
  // Otherwise settling would store heights for heading rows that are gone, undoing the erasure
  // above.
  if (fOwedRowHeights) fOwedRowHeights->heading_rows = std::min(fOwedRowHeights->heading_rows, fRowCount);
  fFixedRows = std::min(fFixedRows, fRowCount);
  std::erase_if(fDisjunctRows, [this](int32_t row) { return row >= fRowCount; });
  KeepPositionsInside();
}

void TDrawGrid::SetFixedCols(int32_t count) {
  fFixedCols = std::clamp(count, 0, ColCount());
  KeepPositionsInside();
}

void TDrawGrid::SetFixedRows(int32_t count) {
  fFixedRows = std::clamp(count, 0, fRowCount);
  KeepPositionsInside();
}

void TDrawGrid::SetDefaultColWidth(int32_t width) {
  fDefaultColWidth = std::max(0, width);
  // Hidden columns are filled too, so they show again unless the new default is 0.
  std::fill(fColWidths.begin(), fColWidths.end(), fDefaultColWidth);
  fOwedWidenings.clear();
  KeepPositionsInside();
}

void TDrawGrid::SetDefaultRowHeight(int32_t height) {
  // Every row's height is replaced, so nothing is owed any more.
  fOwedRowHeights.reset();
  fDefaultRowHeight = std::max(0, height);
  fRowHeights.clear();
  KeepPositionsInside();
}

int32_t TDrawGrid::DefaultRowHeight() const {
  SettleRowHeights();
  return fDefaultRowHeight;
}

// The filling column is named by its real number, so it keeps its role wherever it is moved. Its
// width is worked out at each read and never stored, so it follows the client width; when the
// others leave too little room, its own width holds.
int32_t TDrawGrid::ColWidths(int32_t col) const {
  const int32_t own = OwnColWidth(col);
  if (own == 0 || ColumnAtPosition(col) != fFillingColumn) return own;
  return std::max(own, RoomLeftBeside(col));
}

int32_t TDrawGrid::OwnColWidth(int32_t col) const {
  if (col < 0 || col >= ColCount()) return 0;
  SettleColumn(col);
  return fColWidths[static_cast<size_t>(col)];
}

void TDrawGrid::SetFillingColumn(int32_t column) {
  if (column == fFillingColumn) return;
  fFillingColumn = column;
  InvalidateGrid();
}

// With a width of 300, no cover, lines of 1 and two other columns of 64, this gives 299 - 65 - 65
// = 169. The result may be negative, which ColWidths takes care of with its maximum. Reading the
// other columns settles what they owe.
int32_t TDrawGrid::RoomLeftBeside(int32_t position) const {
  int32_t room = Width() - RightEdgeCover - GridLineWidth;
  for (int32_t other = 0; other < ColCount(); ++other)
    if (other != position) room -= OwnColWidth(other) + GridLineWidth;
  return room;
}

int32_t TDrawGrid::RowHeights(int32_t row) const {
  if (row < 0 || row >= fRowCount) return 0;
  SettleRowHeights();
  const auto found = fRowHeights.find(row);
  return found == fRowHeights.end() ? fDefaultRowHeight : found->second;
}

void TDrawGrid::SetColWidths(int32_t col, int32_t width) {
  if (col < 0 || col >= ColCount()) return;
  // Dropped before the width is stored, or the next read would widen the column past the width
  // just set.
  fOwedWidenings.erase(ColumnAtPosition(col));
  fColWidths[static_cast<size_t>(col)] = std::max(0, width);
  InvalidateGrid();
}

void TDrawGrid::SetRowHeights(int32_t row, int32_t height) {
  if (row < 0 || row >= fRowCount) return;
  // Owed heights are settled first, because settling clears fRowHeights and would wipe out the
  // height set here.
  SettleRowHeights();
  fRowHeights[row] = std::max(0, height);
  InvalidateGrid();
}

// --- sizes measured when first read ------------------------------------

void TDrawGrid::WidenColumnWhenRead(int32_t col, std::function<int32_t()> least) {
  // A column owes a widening only while its own width is above 0, so that
  // width tells a hidden column without measuring.
  if (col < 0 || col >= ColCount() || fColWidths[static_cast<size_t>(col)] == 0) return;
  // Several widenings may pile up on one column; SettleColumn takes the largest.
  fOwedWidenings[ColumnAtPosition(col)].push_back(std::move(least));
  InvalidateGrid();
}

// Const because it runs inside reads. With a stored width of 64 and measures of 80 and 70, the
// column ends at 80, and later reads find nothing owed.
void TDrawGrid::SettleColumn(int32_t position) const {
  const auto owed = fOwedWidenings.find(ColumnAtPosition(position));
  if (owed == fOwedWidenings.end()) return;
  const std::vector<std::function<int32_t()>> leasts = std::move(owed->second);
  // Taken out before measuring, so that a read of this column from within a measure does not start
  // the settling again.
  fOwedWidenings.erase(owed);
  // The reference points into fColWidths, so a measure must not change the number of columns.
  int32_t& width = fColWidths[static_cast<size_t>(position)];
  for (const std::function<int32_t()>& least : leasts) width = std::max(width, least());
}

// Putting off the measuring works only while the view stands at its first scrollable row. A second
// call before any read replaces the first one's measure.
void TDrawGrid::SetRowHeightsWhenRead(std::function<TMeasuredRowHeights()> measure, int32_t headingRows) {
  if (fTopRow > fFixedRows) {
    // Keeping a scrolled view inside reads the new heights: measured now.
    const TMeasuredRowHeights heights = measure();
    SetDefaultRowHeight(heights.row);
    for (int32_t row = 0; row < headingRows; ++row) SetRowHeights(row, heights.heading);
    return;
  }
  fOwedRowHeights = TOwedRowHeights{std::move(measure), std::clamp(headingRows, 0, fRowCount)};
  // Heights set one by one go now, since the measure replaces every row. Until it runs
  // fDefaultRowHeight is stale, so code here must call SettleRowHeights before using either field.
  fRowHeights.clear();
  KeepPositionsInside();
}

void TDrawGrid::SettleRowHeights() const {
  if (!fOwedRowHeights) return;
  const TOwedRowHeights owed = std::move(*fOwedRowHeights);
  // Cleared before the measure runs, so that a height read from within it does not come back here.
  fOwedRowHeights.reset();
  const TMeasuredRowHeights heights = owed.measure();
  fDefaultRowHeight = std::max(0, heights.row);
  fRowHeights.clear();
  for (int32_t row = 0; row < owed.heading_rows; ++row) fRowHeights[row] = std::max(0, heights.heading);
}

// --- column order ------------------------------------------------------

int32_t TDrawGrid::ColumnAtPosition(int32_t position) const {
  return position >= 0 && position < ColCount() ? fColumnOrder[static_cast<size_t>(position)] : position;
}

int32_t TDrawGrid::PositionOfColumn(int32_t column) const {
  const auto found = std::find(fColumnOrder.begin(), fColumnOrder.end(), column);
  return found == fColumnOrder.end() ? -1 : static_cast<int32_t>(found - fColumnOrder.begin());
}

// With the order 2, 0, 1 and widths 30, 10, 20, the widths become 10, 20, 30. OnColumnMoved is not
// called.
void TDrawGrid::ResetColumnOrder() {
  // Each width goes back with its column.
  std::vector<int32_t> widths(fColWidths.size());
  for (size_t position = 0; position < fColumnOrder.size(); ++position)
    widths[static_cast<size_t>(fColumnOrder[position])] = fColWidths[position];
  // Must be read before the order is overwritten; in the restored order a column's number is also
  // its position.
  const int32_t current_column = ColumnAtPosition(fCurrent.X);
  fColWidths = std::move(widths);
  for (size_t position = 0; position < fColumnOrder.size(); ++position)
    fColumnOrder[position] = static_cast<int32_t>(position);
  fCurrent.X = current_column;
  // The old anchor is a position that may now show another column, so the selection shrinks to the
  // current cell.
  fAnchor = fCurrent;
  fSelection = SelectionBetween(fAnchor, fCurrent);
  InvalidateGrid();
}

// Moving 1 to 3 in 0, 1, 2, 3, 4 gives 0, 2, 3, 1, 4; moving 3 to 1 gives 0, 3, 1, 2, 4. Owed
// widenings need no move, being keyed by real column.
void TDrawGrid::MoveColumn(int32_t from, int32_t to) {
  const auto movable = [this](int32_t position) { return position >= fFixedCols && position < ColCount(); };
  if (from == to || !movable(from) || !movable(to)) return;
  const int32_t current_column = ColumnAtPosition(fCurrent.X);
  const auto rotate = [from, to](std::vector<int32_t>& lane) {
    const auto first = lane.begin();
    if (from < to)
      std::rotate(first + from, first + from + 1, first + to + 1);
    else
      std::rotate(first + to, first + from, first + from + 1);
  };
  rotate(fColumnOrder);
  // Both lanes must turn alike, or widths would end up under other columns.
  rotate(fColWidths);
  fCurrent.X = PositionOfColumn(current_column);
  fAnchor = fCurrent;
  fSelection = SelectionBetween(fAnchor, fCurrent);
  InvalidateGrid();
  // Called last, so the handler sees the order, current cell and selection already in step.
  if (OnColumnMoved) OnColumnMoved(from, to);
}

// --- view --------------------------------------------------------------

TGridAxis TDrawGrid::ColumnAxis() const {
  // The size function holds this grid's pointer and reads sizes live, while the counts and client
  // width are copied, so an axis should not be kept across a change.
  return {fFixedCols, ColCount(), Width() - RightEdgeCover, GridLineWidth,
          [this](int32_t col) { return ColWidths(col); }};
}

TGridAxis TDrawGrid::RowAxis() const {
  return {fFixedRows, fRowCount, Height() - BottomEdgeCover, GridLineWidth,
          [this](int32_t row) { return RowHeights(row); }};
}

void TDrawGrid::SetTopLeft(int32_t col, int32_t row) {
  col = ColumnAxis().Held(col);
  row = RowAxis().Held(row);
  // Compared after holding, so a request beyond the end that lands on the present view neither
  // repaints nor raises the event.
  if (col == fLeftCol && row == fTopRow) return;
  fLeftCol = col;
  fTopRow = row;
  InvalidateGrid();
  if (OnTopLeftChanged) OnTopLeftChanged();
}

void TDrawGrid::SetTopRow(int32_t row) { SetTopLeft(fLeftCol, row); }
void TDrawGrid::SetLeftCol(int32_t col) { SetTopLeft(col, fTopRow); }

int32_t TDrawGrid::VisibleRowCount() const { return RowAxis().WhollyVisible(fTopRow); }
int32_t TDrawGrid::VisibleColCount() const { return ColumnAxis().WhollyVisible(fLeftCol); }

void TDrawGrid::ScrollInView(int32_t col, int32_t row) {
  const auto first_for = [](const TGridAxis& axis, int32_t first, int32_t lane) {
    // Fixed lanes do not scroll, so the view stays as it is in that direction.
    if (lane < axis.Fixed) return first;
    // A lane at the first shows already, whatever the sizes.
    if (lane <= first) return lane;
    // The maximum keeps the view from jumping back: with the first at 10 and FirstShowing giving
    // 7, it stays at 10.
    return std::max(first, axis.FirstShowing(lane));
  };
  SetTopLeft(first_for(ColumnAxis(), fLeftCol, col), first_for(RowAxis(), fTopRow, row));
}

TRect TDrawGrid::CellRect(int32_t col, int32_t row) const {
  const auto find = [](const std::vector<TLaneInView>& lanes, int32_t index) {
    return std::find_if(lanes.begin(), lanes.end(), [index](const TLaneInView& lane) { return lane.Index == index; });
  };
  const std::vector<TLaneInView> columns = ColumnAxis().InView(fLeftCol);
  const std::vector<TLaneInView> rows = RowAxis().InView(fTopRow);
  const auto column = find(columns, col);
  const auto lane = find(rows, row);
  // Fixed lanes and scrolled ones are both looked up in the lanes in view, so a cell missing in
  // either direction gets the empty rectangle.
  if (column == columns.end() || lane == rows.end()) return {};
  return {column->Start, lane->Start, column->Start + column->Size, lane->Start + lane->Size};
}

TGridCoord TDrawGrid::MouseToCell(int32_t x, int32_t y) const {
  // A grid line belongs to the cell before it.
  const auto find = [this](const std::vector<TLaneInView>& lanes, int32_t at) {
    for (const TLaneInView& lane : lanes)
      if (at >= lane.Start && at < lane.Start + lane.Size + GridLineWidth) return lane.Index;
    return -1;
  };
  const int32_t col = find(ColumnAxis().InView(fLeftCol), x);
  const int32_t row = find(RowAxis().InView(fTopRow), y);
  if (col < 0 || row < 0) return {};
  return {col, row};
}

// --- current cell and selection ----------------------------------------

bool TDrawGrid::IsScrollableCell(int32_t col, int32_t row) const {
  return col >= fFixedCols && col < ColCount() && row >= fFixedRows && row < fRowCount;
}

TGridRect TDrawGrid::SelectionBetween(TGridCoord anchor, TGridCoord current) const {
  TGridRect rect = GridRectFromCorners(anchor, current);
  // Only the columns are stretched; the anchor and current cell keep theirs, so the current column
  // survives row selection.
  if (Options.Has(TGridOption::goRowSelect)) {
    rect.Left = fFixedCols;
    rect.Right = ColCount() - 1;
  }
  return rect;
}

void TDrawGrid::KeepPositionsInside() {
  const auto inside = [](TGridCoord cell, int32_t fixed_cols, int32_t cols, int32_t fixed_rows, int32_t rows) {
    // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
    // requires. With 1 column, 1 of them fixed, the cell rests at 1, a place IsScrollableCell
    // refuses.
    return TGridCoord{std::clamp(cell.X, fixed_cols, std::max(fixed_cols, cols - 1)),
                      std::clamp(cell.Y, fixed_rows, std::max(fixed_rows, rows - 1))};
  };
  fCurrent = inside(fCurrent, fFixedCols, ColCount(), fFixedRows, fRowCount);
  fAnchor = inside(fAnchor, fFixedCols, ColCount(), fFixedRows, fRowCount);
  // Built from the corners after both are clamped.
  fSelection = SelectionBetween(fAnchor, fCurrent);
  // Set directly rather than through SetTopLeft, so OnTopLeftChanged is not raised when a change
  // of shape moves the view.
  fLeftCol = ColumnAxis().Held(fLeftCol);
  fTopRow = RowAxis().Held(fTopRow);
  InvalidateGrid();
}

bool TDrawGrid::FocusCell(int32_t col, int32_t row, bool extending) {
  // SelectCell is asked only about scrollable cells, and before anything changes, so a refusal
  // leaves everything as it was.
  if (!IsScrollableCell(col, row) || !SelectCell(col, row)) return false;
  // Called here for the rows losing the selection and again below for those gaining it.
  InvalidateSelection();
  fCurrent = {col, row};
  // Without goRangeSelect, extending acts as a plain move.
  if (!extending || !Options.Has(TGridOption::goRangeSelect)) fAnchor = fCurrent;
  fSelection = SelectionBetween(fAnchor, fCurrent);
  ScrollInView(col, row);
  InvalidateSelection();
  return true;
}

// The current row is passed along, so in a grid with no scrollable rows this does nothing.
void TDrawGrid::SetCol(int32_t col) { FocusCell(col, fCurrent.Y, false); }
void TDrawGrid::SetRow(int32_t row) { FocusCell(fCurrent.X, row, false); }

void TDrawGrid::ToggleDisjunctRow(int32_t row) {
  if (row < fFixedRows || row >= fRowCount) return;
  // erase returns 0 when the row was not picked, and only then is it added.
  if (!fDisjunctRows.erase(row)) fDisjunctRows.insert(row);
  InvalidateRow(row);
}

void TDrawGrid::ClearSelection() {
  // The rows are noted before the set is emptied, since afterwards nothing tells which to repaint.
  for (int32_t row : fDisjunctRows) InvalidateRow(row);
  fDisjunctRows.clear();
}

bool TDrawGrid::IsCellSelected(int32_t col, int32_t row) const {
  if (!IsScrollableCell(col, row)) return false;
  return fSelection.Contains(col, row) || fDisjunctRows.contains(row);
}

bool TDrawGrid::SelectCell(int32_t col, int32_t row) { return OnSelectCell ? OnSelectCell(col, row) : true; }

std::u16string TDrawGrid::GetFormattedCell(int32_t col, int32_t row) {
  return OnGetCellText ? OnGetCellText(col, row) : std::u16string();
}

// --- repainting bookkeeping ---------------------------------------------

void TDrawGrid::InvalidateSelection() {
  // A tall selection repaints the whole view rather than listing its rows.
  constexpr int32_t kRowsListedAtMost = 256;
  // The difference is one less than the number of rows: 256 rows are still listed, 257 repaint the
  // whole view.
  if (fSelection.Bottom - fSelection.Top >= kRowsListedAtMost) {
    InvalidateGrid();
    return;
  }
  for (int32_t row = fSelection.Top; row <= fSelection.Bottom; ++row) InvalidateRow(row);
}

void TDrawGrid::InvalidateCell(int32_t col, int32_t row) {
  // Once the whole grid is due, single entries add nothing, so the lists stay empty while the flag
  // is set.
  if (!fWholeGridInvalid) fInvalidCells.insert({col, row});
}

void TDrawGrid::InvalidateRow(int32_t row) {
  if (!fWholeGridInvalid) fInvalidRows.insert(row);
}

void TDrawGrid::InvalidateGrid() {
  fWholeGridInvalid = true;
  fInvalidCells.clear();
  fInvalidRows.clear();
}

bool TDrawGrid::IsCellInvalid(int32_t col, int32_t row) const {
  return fWholeGridInvalid || fInvalidRows.contains(row) || fInvalidCells.contains({col, row});
}

void TDrawGrid::EndUpdate() {
  // An EndUpdate without its BeginUpdate is ignored, so the count never goes below 0. After two
  // BeginUpdates the first EndUpdate leaves 1 and only the second repaints.
  if (fUpdateCount > 0 && --fUpdateCount == 0) InvalidateGrid();
}

}  // namespace qm::platform
