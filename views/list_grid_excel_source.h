// TListGridExcelSource: a list grid as the workbook bridge sees a grid
// (gridxls::TGvStringGrid). The list grid holds no text; every cell is
// asked of the bound list through the display record the screen paints
// from, with the text, colours, font, alignment and number format the
// screen shows. Rows and columns not chosen for the workbook are hidden
// from the bridge (the list grid itself is left as it is); the fixed
// heading row and row-number column always stay, and the bridge's start
// row and column decide whether they are written. Those written repeat on
// every printed page of the workbook.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gridxls/gv_string_grid.h"
#include "views/list_grid.h"

namespace qm::views {

// The grid rows and displayed column positions a workbook holds.
class TGridExcelRange {
public:
  // Every row and column from (FirstCol, FirstRow) to (LastCol, LastRow).
  TGridExcelRange(int32_t FirstCol, int32_t FirstRow, int32_t LastCol, int32_t LastRow);
  // The rows and columns listed, in any order and however often.
  TGridExcelRange(std::vector<int32_t> rows, std::vector<int32_t> columns);

  bool HasRow(int32_t row) const { return std::binary_search(fRows.begin(), fRows.end(), row); }
  bool HasColumn(int32_t col) const { return std::binary_search(fColumns.begin(), fColumns.end(), col); }

private:
  std::vector<int32_t> fRows;     // ascending, each once
  std::vector<int32_t> fColumns;  // ascending, each once
};

class TListGridExcelSource final : public gridxls::TGvStringGrid {
public:
  TListGridExcelSource(TQMGvStringGrid& grid, const TGridExcelRange& range);

  int32_t GetRowCountEx() const override { return static_cast<int32_t>(fRows.size()) + fRowRaise; }
  void SetRowCountEx(int32_t Value) override { fRowRaise = Value - static_cast<int32_t>(fRows.size()); }
  int32_t GetColCountEx() const override { return fVisibleCols + fColRaise; }
  void SetColCountEx(int32_t Value) override { fColRaise = Value - fVisibleCols; }
  int32_t GetFixedRowsEx() const override { return fFixedRows; }
  int32_t GetFixedColsEx() const override { return fGrid.FixedCols(); }
  int32_t NumHiddenColumns() const override { return fGrid.ColCount() - fVisibleCols; }
  int32_t NumHiddenRows() const override { return fGrid.RowCount() - static_cast<int32_t>(fRows.size()); }
  bool IsHiddenColumn(int32_t Col) const override;
  bool IsHiddenRow(int32_t Row) const override;
  int32_t RealColIndex(int32_t Col) const override;
  int32_t GetAllColWidths(int32_t RealCol) const override { return fGrid.ColWidths(RealCol); }
  int32_t GetColWidths(int32_t Col) const override { return fGrid.ColWidths(RealColIndex(Col)); }
  int32_t GetRowHeights(int32_t Row) const override { return fGrid.RowHeights(GridRow(Row)); }
  int32_t XMargin() const override { return kTextMargin; }
  int32_t YMargin() const override { return kTextMargin; }
  void ExportNotification(int32_t, int32_t) override {}
  std::optional<gridxls::TCellProperties> GetGridObject(int32_t, int32_t) const override { return std::nullopt; }
  std::u16string GetWideCells(int32_t Col, int32_t Row) const override;
  std::u16string SaveCell(int32_t Col, int32_t Row) const override { return GetWideCells(Col, Row); }
  // The list's cells are changed by commands, never typed into the grid.
  bool GetReadOnly(int32_t, int32_t) const override { return true; }
  bool GetWordWrapEx() const override { return false; }
  bool IsComment(int32_t, int32_t, std::u16string&) const override { return false; }
  int32_t GetNodeLevel(int32_t) const override { return -1; }
  int32_t GetNodeSpan(int32_t) const override { return 0; }
  gridxls::TGvPrintSettings& PrintSettings() override { return fPrint; }
  gridxls::TGvVisualProperties GetVisualProperties(int32_t Col, int32_t Row, bool FixedState) const override;
  bool IsFixed(int32_t Col, int32_t Row) const override;
  bool HasCellProperties(int32_t, int32_t) const override { return false; }
  gridxls::TGvColor Color() const override { return fGrid.Colours.normal_background; }
  gridxls::TGvColor FixedColor() const override;
  gridxls::TGvColor FixedAppearanceColor() const override { return gridxls::kGvNoColor; }
  bool IsRotated(int32_t, int32_t, int32_t&) const override { return false; }
  void GetCellBorder(int32_t, int32_t, gridxls::TGvPen&, uint8_t& Borders) const override {
    Borders = gridxls::cbNone;
  }
  int32_t GetGridLineWidth() const override { return fGrid.GridLineWidth; }
  int32_t GridLineOptions() const override;
  gridxls::TGvColor GridLineColor() const override { return 0xC0C0C0; }
  // Numbers are written with the decimals their column shows.
  int32_t FloatFormatKind() const override { return 1; }
  std::u16string FloatFormat() const override { return {}; }

private:
  static constexpr int32_t kTextMargin = 2;

  int32_t GridRow(int32_t Row) const;
  // The record the screen paints cell (Col, Row) from, formatted.
  TGridCellRec Record(int32_t Col, int32_t Row) const;
  // "0", "0.00", "#,##0.0"... for a number cell; empty for any other.
  std::u16string NumberFormatOf(int32_t Col, int32_t Row) const;

  TQMGvStringGrid& fGrid;
  std::vector<bool> fHiddenCols;  // by displayed position
  int32_t fVisibleCols = 0;
  std::vector<int32_t> fRows;  // the grid row of each visible row
  int32_t fFixedRows = 0;
  int32_t fRowRaise = 0;
  int32_t fColRaise = 0;
  gridxls::TGvPrintSettings fPrint;
};

}  // namespace qm::views
