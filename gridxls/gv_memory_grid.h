// TGvMemoryGrid: a grid that keeps its cells, looks and sizes in memory,
// for grids the program fills itself: the target of a workbook import,
// and a grid a workbook export can be given directly. Every cell has its
// own text and looks; hidden columns, merged blocks, borders, outline
// nodes, cell graphics, pictures and the image list are kept as set. Rows
// are never hidden.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gridxls/gv_string_grid.h"

namespace qm::gridxls {

// What the grid keeps of one cell.
struct TGvMemoryCell {
  // Text and looks share one record, so setting only a text leaves a new cell with the default
  // looks of this struct, and setting only a colour leaves its text empty.
  std::u16string Text;
  TGvColor Background = kGvWhite;
  TGvFont Font;
  TGvHAlignment HAlignment = TGvHAlignment::Left;
  int32_t Angle = 0;
  bool Rotated = false;
  bool ReadOnly = false;
  bool OwnProperties = false;
  TCellProperties Merge;
  // Merge alone cannot tell an unmerged cell, since its defaults (no spans, IsBaseCell true) could
  // also be those of a block's first cell; this flag makes the difference.
  bool Merged = false;
  // Bits of TGvCellBorders added together: top and bottom give 1 | 8 = 9. BorderPen is one pen
  // shared by the sides that are set.
  uint8_t Borders = cbNone;
  TGvPen BorderPen;
  std::u16string Comment;
};

// Storage is sparse: cells, sizes, graphics and pictures sit in maps keyed by index, so changing
// the row or column count neither makes nor drops entries. The inline setters go through Cell,
// which adds the entry they write to. Column keys are real indexes, while the column count and
// GetColWidths speak of visible columns; FHiddenCols is the link between the two.
class TGvMemoryGrid : public TGvStringGrid {
 public:
  TGvMemoryGrid(int32_t Cols, int32_t Rows, int32_t FixedCols = 1, int32_t FixedRows = 1);

  // The cell, made when missing.
  TGvMemoryCell& Cell(int32_t Col, int32_t Row);
  // Being const, it cannot add a cell, so reading the grid through it does not grow FCells the way
  // Cell does.
  const TGvMemoryCell* FindCell(int32_t Col, int32_t Row) const;
  // Takes a real index. Hiding a column twice counts once, because the indexes are kept in a set.
  // The index should be that of an existing column, as GetColCountEx subtracts the size of the set
  // from FCols.
  void HideColumn(int32_t RealCol) { FHiddenCols.insert(RealCol); }
  // The (row, span) pairs in the order AddNode received them. SetNode writes to FNodeLevels
  // instead and does not show up here.
  const std::vector<std::pair<int32_t, int32_t>>& Nodes() const { return FNodes; }
  // The node level and span a row is given for an export.
  void SetNode(int32_t Row, int32_t Level, int32_t Span) { FNodeLevels[Row] = {Level, Span}; }
  int32_t DefaultRowHeight() const { return FDefRowHeight; }
  int32_t DefaultColWidth() const { return FDefColWidth; }
  TGvVAlignment VAlignment() const { return FVAlignment; }
  // The graphic a cell shows; a cell with a picture (CreatePicture) shows
  // that picture instead.
  void SetCellGraphic(int32_t Col, int32_t Row, TGvCellGraphic Graphic) { FGraphics[{Col, Row}] = std::move(Graphic); }
  const TGvCellPicture* FindPicture(int32_t Col, int32_t Row) const;
  // The grid's image list.
  std::vector<platform::TBitmap>& ImageList() { return FImageList; }

  int32_t GetRowCountEx() const override { return FRows; }
  // A negative count becomes 0. Cells below a lowered count stay in FCells and are there again if
  // the count is raised.
  void SetRowCountEx(int32_t Value) override { FRows = std::max(Value, 0); }
  // Visible columns; FCols counts the hidden ones too.
  int32_t GetColCountEx() const override { return FCols - NumHiddenColumns(); }
  // Value is a number of visible columns, so the hidden ones are added back: with 2 hidden, a
  // Value of 5 stores FCols = 7 and GetColCountEx again gives 5. Hiding another column afterwards
  // lowers the visible count to 4.
  void SetColCountEx(int32_t Value) override { FCols = std::max(Value, 0) + NumHiddenColumns(); }
  int32_t GetFixedRowsEx() const override { return FFixedRows; }
  int32_t GetFixedColsEx() const override { return FFixedCols; }
  int32_t NumHiddenColumns() const override { return static_cast<int32_t>(FHiddenCols.size()); }
  int32_t NumHiddenRows() const override { return 0; }
  bool IsHiddenColumn(int32_t Col) const override { return FHiddenCols.contains(Col); }
  bool IsHiddenRow(int32_t) const override { return false; }
  int32_t RealColIndex(int32_t Col) const override;
  int32_t GetAllColWidths(int32_t RealCol) const override;
  // Col is a visible column here and is mapped to its real one first; use GetAllColWidths when the
  // index is already real.
  int32_t GetColWidths(int32_t Col) const override { return GetAllColWidths(RealColIndex(Col)); }
  int32_t GetRowHeights(int32_t Row) const override;
  int32_t XMargin() const override { return 2; }
  int32_t YMargin() const override { return 2; }
  void ExportNotification(int32_t, int32_t) override {}
  std::optional<TCellProperties> GetGridObject(int32_t Col, int32_t Row) const override;
  std::u16string GetWideCells(int32_t Col, int32_t Row) const override;
  std::u16string SaveCell(int32_t Col, int32_t Row) const override { return GetWideCells(Col, Row); }
  bool GetReadOnly(int32_t Col, int32_t Row) const override;
  bool GetWordWrapEx() const override { return false; }
  bool IsComment(int32_t Col, int32_t Row, std::u16string& Comment) const override;
  int32_t GetNodeLevel(int32_t Row) const override;
  int32_t GetNodeSpan(int32_t Row) const override;
  TGvPrintSettings& PrintSettings() override { return FPrint; }
  std::optional<TGvCellGraphic> GetCellGraphic(int32_t Col, int32_t Row) const override;
  bool GetBitmap(int32_t Index, platform::TBitmap& Bitmap) const override;
  TGvVisualProperties GetVisualProperties(int32_t Col, int32_t Row, bool FixedState) const override;
  // Either index is enough: with one fixed row and one fixed column, (0, 5) and (5, 0) are fixed
  // and (1, 1) is the first cell that is not.
  bool IsFixed(int32_t Col, int32_t Row) const override { return Col < FFixedCols || Row < FFixedRows; }
  bool HasCellProperties(int32_t Col, int32_t Row) const override;
  TGvColor Color() const override { return kGvWhite; }
  TGvColor FixedColor() const override { return FFixedColor; }
  TGvColor FixedAppearanceColor() const override { return kGvNoColor; }
  bool IsRotated(int32_t Col, int32_t Row, int32_t& Angle) const override;
  void GetCellBorder(int32_t Col, int32_t Row, TGvPen& Pen, uint8_t& Borders) const override;
  int32_t GetGridLineWidth() const override { return 1; }
  int32_t GridLineOptions() const override { return kGvHorzGridLines | kGvVertGridLines; }
  TGvColor GridLineColor() const override { return 0xC0C0C0; }
  // Anything but 1 means no spreadsheet-style number formats, which is why FloatFormat can stay
  // empty.
  int32_t FloatFormatKind() const override { return 0; }
  std::u16string FloatFormat() const override { return {}; }

  // Answering true obliges this class to override every setter that the base refuses; one left out
  // would raise in the middle of an import, after cells have already been changed.
  bool CanImport() const override { return true; }
  void ClearAll() override;
  // Changes the default only; heights set for single rows through SetRowHeights stay in
  // FRowHeights.
  void SetDefRowHeightEx(int32_t Height) override { FDefRowHeight = Height; }
  void SetDefaultColWidth(int32_t Width) override { FDefColWidth = Width; }
  void SetRowHeights(int32_t Row, int32_t Height) override { FRowHeights[Row] = Height; }
  void SetColWidths(int32_t Col, int32_t Width) override { FColWidths[Col] = Width; }
  void SetRowColor(int32_t Row, TGvColor Value) override;
  void SetRowFontColor(int32_t Row, TGvColor Value) override;
  void MergeCells(int32_t Col, int32_t Row, int32_t Cols, int32_t Rows) override;
  // Makes the cell even when Value is false, as Cell adds whatever is missing.
  void SetReadOnly(int32_t Col, int32_t Row, bool Value) override { Cell(Col, Row).ReadOnly = Value; }
  TGvColor GetFontColors(int32_t Col, int32_t Row) const override;
  void SetFontColors(int32_t Col, int32_t Row, TGvColor Value) override;
  void SetFontSizes(int32_t Col, int32_t Row, int32_t Points) override;
  void SetFontNames(int32_t Col, int32_t Row, const std::u16string& Name) override;
  void SetFontStyles(int32_t Col, int32_t Row, TGvFontStyle Style) override;
  void SetColors(int32_t Col, int32_t Row, TGvColor Value) override;
  void SetRotated(int32_t Col, int32_t Row, int32_t Angle) override;
  void SetAlignments(int32_t Col, int32_t Row, TGvHAlignment Value) override;
  // Does the same as SetCellEx: the text is replaced, and the cell's looks, comment and merge data
  // stay.
  void SetWideCells(int32_t Col, int32_t Row, const std::u16string& Text) override { Cell(Col, Row).Text = Text; }
  void SetCellEx(int32_t Col, int32_t Row, const std::u16string& Text) override { Cell(Col, Row).Text = Text; }
  void SetInts(int32_t Col, int32_t Row, int32_t Value) override;
  void SetFloats(int32_t Col, int32_t Row, double Value) override;
  void SetDates(int32_t Col, int32_t Row, double Value) override;
  void SetTimes(int32_t Col, int32_t Row, double Value) override;
  void AddComment(int32_t Col, int32_t Row, const std::u16string& Text) override { Cell(Col, Row).Comment = Text; }
  // Appends without looking for an earlier node at the same row, so two calls for one row leave
  // two entries.
  void AddNode(int32_t Row, int32_t Span) override { FNodes.emplace_back(Row, Span); }
  // Vertical alignment is held once for the whole grid, not per cell; the last call decides.
  void SetVAlignment(TGvVAlignment Value) override { FVAlignment = Value; }
  TGvCellPicture& CreatePicture(int32_t Col, int32_t Row, bool Transparent, int32_t StretchMode, int32_t Padding,
                                TGvGraphicHAlign HAlignment, TGvGraphicVAlign VAlignment) override;
  // Does nothing when the cell has no picture. A graphic set through SetCellGraphic is kept apart
  // in FGraphics and remains.
  void RemovePicture(int32_t Col, int32_t Row) override { FPictures.erase({Col, Row}); }

 private:
  // Hidden columns included; GetColCountEx takes them off.
  int32_t FCols;
  int32_t FRows;
  int32_t FFixedCols;
  int32_t FFixedRows;
  int32_t FDefRowHeight = 20;
  int32_t FDefColWidth = 64;
  TGvColor FFixedColor = 0xF0F0F0;
  TGvVAlignment FVAlignment = TGvVAlignment::Center;
  // Keyed (column, row) in that order, so iterating runs down each column in turn. Swapping the
  // two in a lookup compiles and finds another cell.
  std::map<std::pair<int32_t, int32_t>, TGvMemoryCell> FCells;
  std::map<int32_t, int32_t> FRowHeights;
  std::map<int32_t, int32_t> FColWidths;
  std::map<int32_t, std::pair<int32_t, int32_t>> FNodeLevels;
  std::set<int32_t> FHiddenCols;
  std::vector<std::pair<int32_t, int32_t>> FNodes;
  std::map<std::pair<int32_t, int32_t>, TGvCellGraphic> FGraphics;
  // Map entries keep their address when others are added, so a reference to one stays good until
  // that entry is erased.
  std::map<std::pair<int32_t, int32_t>, TGvCellPicture> FPictures;
  std::vector<platform::TBitmap> FImageList;
  TGvPrintSettings FPrint;
};

}  // namespace qm::gridxls
