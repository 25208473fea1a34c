// TDrawGrid: the virtual, owner-drawn grid that every list of the program
// is shown in. It holds no text: a cell's text comes from OnGetCellText (or
// an override of GetFormattedCell) whenever the grid needs it, and a cell is
// drawn through OnDrawCell when that is assigned.
//
// The grid keeps the shape (counts, fixed rows and columns, sizes, the
// order in which columns are shown), the view (top row, left column, the
// rows and columns a client size shows), the current cell and the
// selection, routes keys and mouse actions to them, paints the visible
// cells to any canvas, and walks its cells to write them as text or XML,
// asking its export callbacks (virtual, for derived grids) about every row,
// column and cell on the way.
//
// Columns are addressed by their displayed position everywhere (drawing,
// selection, export); ColumnAtPosition gives the real column a position
// shows, and widths move with their columns.
//
// Sizes that come from measuring text may be owed: they are measured when
// first read (painting, hit testing, scrolling past the first row, a print,
// a picture, an export), so that a grid that is never drawn never loads a
// font. Every read gives what measuring at once would have given.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/window/control.h"
#include "platform/window/grid_axis.h"
#include "platform/window/grid_types.h"
#include "platform/window/keys.h"
#include "platform/window/mouse_buttons.h"

namespace qm::platform {

class TDrawGrid : public TControl {
public:
  TDrawGrid();

  // --- shape -------------------------------------------------------------
  int32_t ColCount() const { return static_cast<int32_t>(fColWidths.size()); }
  int32_t RowCount() const { return fRowCount; }
  // Negative counts count as 0. Fixed rows and columns never exceed the
  // counts; new columns get the default width and show themselves.
  void SetColCount(int32_t count);
  void SetRowCount(int32_t count);
  int32_t FixedCols() const { return fFixedCols; }
  int32_t FixedRows() const { return fFixedRows; }
  void SetFixedCols(int32_t count);
  void SetFixedRows(int32_t count);

  int32_t DefaultColWidth() const { return fDefaultColWidth; }
  int32_t DefaultRowHeight() const;
  // Every column (row) takes the new default size.
  void SetDefaultColWidth(int32_t width);
  void SetDefaultRowHeight(int32_t height);
  // Sizes by displayed position; outside the grid: 0, and setting does
  // nothing. Negative sizes count as 0 (a hidden column or row).
  int32_t ColWidths(int32_t col) const;
  int32_t RowHeights(int32_t row) const;
  void SetColWidths(int32_t col, int32_t width);
  void SetRowHeights(int32_t row, int32_t height);
  int32_t GridLineWidth = 1;

  // The real column that takes the room the other columns leave in the
  // client width, when that is more than its own width (-1: none). Its
  // own width is what SetColWidths gives it and OwnColWidth reads; a
  // hidden one stays hidden.
  int32_t FillingColumn() const { return fFillingColumn; }
  void SetFillingColumn(int32_t column);
  int32_t OwnColWidth(int32_t col) const;
  // Pixels along the right and the bottom edge that the screen covers
  // (scroll bars laid over the grid): the filling column stops short of
  // the right one, and a cell is in view whole only above and left of them.
  int32_t RightEdgeCover = 0;
  int32_t BottomEdgeCover = 0;

  // --- sizes measured when first read ----------------------------------
  // The measures are called later, on the grid's thread, and must depend
  // on nothing but what they hold.
  //
  // The column at position col is widened to at least least()'s width; a
  // hidden column (width 0) stays hidden, and a width set later replaces
  // what is owed.
  void WidenColumnWhenRead(int32_t col, std::function<int32_t()> least);
  // Every row takes measure()'s row height and the first headingRows rows
  // its heading height, as SetDefaultRowHeight and then SetRowHeights for
  // each heading row would have made them.
  void SetRowHeightsWhenRead(std::function<TMeasuredRowHeights()> measure, int32_t headingRows);

  // --- merged cells (draw_grid_merge.cpp) --------------------------------
  // Cells drawn as one, with the text and look of the top-left cell. A
  // merge that would leave the grid or overlap another merge is refused
  // (false); so is a single cell.
  bool MergeCells(int32_t col, int32_t row, int32_t width, int32_t height);
  // Every merge that starts on row is undone.
  void SplitCellsOfRow(int32_t row);
  // The merged area holding the cell, if any.
  std::optional<TGridRect> MergedArea(int32_t col, int32_t row) const;

  // --- sizes from the cells' texts (draw_grid_autosize.cpp) ---------------
  // The cell's text (GetFormattedCell) measured in the grid's font: on one
  // line, or with MultiLine a line per line break (the widest line, the
  // lines' heights added). An empty text measures 0 x 0, or with
  // EmptyAsLine as tall as a line.
  TTextSize GetCellTextSize(int32_t ACol, int32_t ARow, bool MultiLine, bool EmptyAsLine);
  // Each scrollable row (every row with DoFixedRows) takes the height of
  // its tallest cell text in the grid's font, a line per line break, plus
  // Padding. A row whose cells are all empty keeps its height.
  void AutoSizeRows(bool DoFixedRows, int32_t Padding);

  // --- column order ------------------------------------------------------
  // The real column shown at a position (the position itself outside the
  // grid), and the position that shows a real column (-1 when none).
  int32_t ColumnAtPosition(int32_t position) const;
  int32_t PositionOfColumn(int32_t column) const;
  // Every real column back at its own position.
  void ResetColumnOrder();
  // Moves the column at position from to position to, with its width; the
  // columns between shift by one. Fixed columns and positions outside the
  // grid are refused. The current cell stays on the same real column.
  void MoveColumn(int32_t from, int32_t to);

  TGridOptions Options = TGridOption::goFixedVertLine | TGridOption::goFixedHorzLine | TGridOption::goVertLine |
                         TGridOption::goHorzLine | TGridOption::goRangeSelect;
  // Ctrl and a click add a row to (or take it from) the disjunct rows.
  bool DisjunctRowSelect = false;

  // --- view --------------------------------------------------------------
  int32_t TopRow() const { return fTopRow; }
  int32_t LeftCol() const { return fLeftCol; }
  // Held between the first scrollable row (column) and the last top row
  // (left column) that still fills the client area.
  void SetTopRow(int32_t row);
  void SetLeftCol(int32_t col);
  // Scrollable rows (columns) wholly inside the client area from the top
  // row (left column); at least 1 while there is any.
  int32_t VisibleRowCount() const;
  int32_t VisibleColCount() const;
  // The cell's rectangle in the grid's client area; empty when the cell is
  // outside the grid or scrolled out of view.
  TRect CellRect(int32_t col, int32_t row) const;
  // The cell under a client point; (-1, -1) off the cells.
  TGridCoord MouseToCell(int32_t x, int32_t y) const;

  // --- current cell and selection ----------------------------------------
  int32_t Col() const { return fCurrent.X; }
  int32_t Row() const { return fCurrent.Y; }
  // Moves the current cell (SelectCell may refuse) and makes the selection
  // that one cell (its row with goRowSelect).
  void SetCol(int32_t col);
  void SetRow(int32_t row);
  // Makes (col, row) current; extending keeps the selection's other corner.
  // False when the cell is not a scrollable cell or SelectCell refused it.
  bool FocusCell(int32_t col, int32_t row, bool extending);
  TGridRect Selection() const { return fSelection; }
  // Rows picked one by one (Ctrl and a click), ascending.
  const std::set<int32_t>& DisjunctRows() const { return fDisjunctRows; }
  void ToggleDisjunctRow(int32_t row);
  // Empties the disjunct rows; the current cell and rectangle stay.
  void ClearSelection();
  // Whether a cell is drawn selected: inside the selection or on a
  // disjunct row, and not fixed.
  bool IsCellSelected(int32_t col, int32_t row) const;

  // --- looks -------------------------------------------------------------
  TColor FixedColor = clBtnFace;
  TColor GridLineColor = 0xA0A0A0;

  // --- repainting bookkeeping ---------------------------------------------
  void InvalidateCell(int32_t col, int32_t row);
  void InvalidateRow(int32_t row);
  void InvalidateGrid();
  bool IsCellInvalid(int32_t col, int32_t row) const;
  bool NeedsPainting() const { return fWholeGridInvalid || !fInvalidCells.empty() || !fInvalidRows.empty(); }
  // Updates nest; the last EndUpdate invalidates the whole grid once, so a
  // batch of changes is painted in one go.
  void BeginUpdate() { ++fUpdateCount; }
  void EndUpdate();
  bool Updating() const { return fUpdateCount > 0; }

  // --- input -------------------------------------------------------------
  // A press on a data cell makes it current (Shift extends, Ctrl picks a
  // disjunct row) and, with goRangeSelect, starts a drag that extends the
  // selection; on a heading cell it starts a column click, a column move
  // (goColMoving) or, on a column's right edge, a column sizing
  // (goColSizing); on a row-number cell's bottom edge a row sizing
  // (goRowSizing). The matching On_ event follows the grid's own handling.
  void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  void MouseMove(TShiftState shift, int32_t x, int32_t y);
  void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  // The second click of a double click, after its MouseDown and MouseUp:
  // OnDblClick.
  void DblClick();

  // --- events ------------------------------------------------------------
  std::function<std::u16string(int32_t ACol, int32_t ARow)> OnGetCellText;
  std::function<void(TCanvas& Canvas, int32_t ACol, int32_t ARow, const TRect& Rect, TGridDrawState State)>
      OnDrawCell;
  std::function<bool(int32_t ACol, int32_t ARow)> OnSelectCell;
  std::function<void(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)> OnMouseDown;
  std::function<void(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)> OnMouseUp;
  std::function<void(TShiftState Shift, int32_t X, int32_t Y)> OnMouseMove;
  std::function<void()> OnDblClick;
  std::function<void(int32_t ACol)> OnColumnClick;
  std::function<void(int32_t FromIndex, int32_t ToIndex)> OnColumnMoved;
  std::function<void()> OnTopLeftChanged;

  // The text the grid shows, measures and exports of a cell:
  // OnGetCellText's, empty without it.
  virtual std::u16string GetFormattedCell(int32_t col, int32_t row);

  // --- export --------------------------------------------------------------
  // Put between cells by SaveToASCII unless ExportSuppliedText is on.
  std::u16string ExportSeparator = u"\t";
  // On: each cell is written exactly as GetExportCellText leaves it, with
  // nothing added between cells (the callback supplies any separator).
  bool ExportSuppliedText = false;

  // Writes the lines WriteExportHeader gives, then one line per exported
  // row with its exported cells, as UTF-16LE text with a byte-order mark
  // and CR LF line ends. The file is replaced only when complete: false
  // (and the old file as it was) when writing failed or AbortExport ran.
  bool SaveToASCII(const std::string& fileName);
  // Writes rows firstRow..lastRow and, in each, columns firstCol..lastCol
  // (both held inside the grid) as UTF-8 XML: the list element holding one
  // <header> per header line, then one row element per exported row whose
  // children are named by fieldNames in order (the i-th exported cell of a
  // row takes the i-th name; "field<n>" when names run out). Names are made
  // valid XML names. skipFixedRows leaves fixed rows out without asking
  // about them. Saved as SaveToASCII saves.
  bool SaveToXML(const std::string& fileName, const std::u16string& listElementName,
                 const std::u16string& rowElementName, const std::vector<std::u16string>& headerLines,
                 const std::vector<std::u16string>& fieldNames, int32_t firstCol, int32_t lastCol, int32_t firstRow,
                 int32_t lastRow, bool skipFixedRows);

protected:
  // The grid's moves: arrows, Page Up and Down, Home and End (with Ctrl to
  // the first or last row); Shift extends the selection with goRangeSelect.
  // Keys reach the grid through TControl::KeyDown, after OnKeyDown.
  void DoKeyDown(uint16_t& key, TShiftState shift) override;
  // SelectCell decides whether a cell may become current: OnSelectCell's
  // answer, true without it.
  virtual bool SelectCell(int32_t col, int32_t row);
  // A click on a heading cell (a fixed row) of a scrollable column:
  // OnColumnClick.
  virtual void ColumnSortClicked(int32_t col);
  // The user drags a column's edge; the new width may be changed.
  virtual void UpdateColSize(int32_t col, int32_t& newWidth);
  // Draws one cell: the background (fixed, selected or plain colour), then
  // OnDrawCell, or the cell's text when OnDrawCell is not assigned.
  virtual void DrawCell(TCanvas& canvas, int32_t col, int32_t row, const TRect& rect, TGridDrawState state);

  // Export callbacks, asked in this order for each row: IsRowExported
  // once; for each column IsColumnExported, then IsCellExported, then
  // GetExportCellText with value holding GetFormattedCell; EndExportRow
  // after an exported row. WriteExportHeader runs once, first, in a text
  // export; the lines it leaves are written before the rows.
  virtual void WriteExportHeader(std::vector<std::u16string>& lines);
  virtual bool IsRowExported(int32_t row);
  virtual bool IsColumnExported(int32_t col);
  virtual bool IsCellExported(int32_t col, int32_t row);
  virtual void GetExportCellText(int32_t col, int32_t row, std::u16string& value);
  virtual void EndExportRow(int32_t row);
  // Called from a callback: the export stops at once and saves nothing.
  void AbortExport() { fExportAborted = true; }

  void Paint(TCanvas& canvas, const TRect& area) override;

  // What is owed of the row heights, measured now.
  void SettleRowHeights() const;

private:
  // The owed widenings of the column at a position, measured now.
  void SettleColumn(int32_t position) const;
  // The client width the columns other than the one at position leave.
  int32_t RoomLeftBeside(int32_t position) const;
  TGridAxis ColumnAxis() const;
  TGridAxis RowAxis() const;
  void ScrollInView(int32_t col, int32_t row);
  // Keeps the current cell, the anchor, the selection and the view inside
  // the grid after its shape changed.
  void KeepPositionsInside();
  bool IsScrollableCell(int32_t col, int32_t row) const;
  TGridRect SelectionBetween(TGridCoord anchor, TGridCoord current) const;
  void InvalidateSelection();
  void SetTopLeft(int32_t col, int32_t row);

  // The key's target cell; false for a key that does not move.
  bool KeyTarget(uint16_t key, TShiftState shift, TGridCoord& target) const;
  void StartHeadingAction(TGridCoord cell, int32_t x);
  // True when the press is on a row-number cell's bottom edge and starts
  // sizing its row.
  bool StartRowSizing(TGridCoord cell, int32_t y);
  void FinishHeadingAction(int32_t x, int32_t y);

  // Walks the rows of the export through the callbacks; writeRow gets each
  // exported row's cells. False when a write failed or the export was
  // aborted.
  bool WalkExportRows(int32_t firstCol, int32_t lastCol, int32_t firstRow, int32_t lastRow, bool skipFixedRows,
                      const std::function<bool(int32_t row, const std::vector<std::u16string>& cells)>& writeRow);

  int32_t fRowCount = 0;
  int32_t fFixedCols = 0;
  int32_t fFixedRows = 0;
  int32_t fDefaultColWidth = 64;
  int32_t fFillingColumn = -1;
  // Sizes are settled by their readers, so they change under const.
  mutable int32_t fDefaultRowHeight = 24;
  mutable std::vector<int32_t> fColWidths;
  mutable std::unordered_map<int32_t, int32_t> fRowHeights;
  std::vector<int32_t> fColumnOrder;
  // Keyed by real column, so that what is owed moves with its column.
  mutable std::unordered_map<int32_t, std::vector<std::function<int32_t()>>> fOwedWidenings;
  struct TOwedRowHeights {
    std::function<TMeasuredRowHeights()> measure;
    int32_t heading_rows;
  };
  mutable std::optional<TOwedRowHeights> fOwedRowHeights;

  int32_t fTopRow = 0;
  int32_t fLeftCol = 0;
  TGridCoord fCurrent{0, 0};
  TGridCoord fAnchor{0, 0};
  TGridRect fSelection;
  std::set<int32_t> fDisjunctRows;
  std::vector<TGridRect> fMergedAreas;

  bool fWholeGridInvalid = true;
  std::set<std::pair<int32_t, int32_t>> fInvalidCells;
  std::set<int32_t> fInvalidRows;
  int32_t fUpdateCount = 0;

  enum class TMouseAction : uint8_t { None, Selecting, PressingHeading, MovingColumn, SizingColumn, SizingRow };
  TMouseAction fMouseAction = TMouseAction::None;
  TGridCoord fPressedCell;
  int32_t fPressX = 0;

  bool fExportAborted = false;
};

}  // namespace qm::platform
