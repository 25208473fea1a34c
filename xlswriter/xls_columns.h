// TColumn and TColumns: column objects of a sheet, with widths in
// characters and pixels, and the store that keeps them by column index.
#pragma once

#include <cstdint>
#include <memory>

#include "xlswriter/xls_row_col.h"

namespace qm::xlswriter {

class TColumns;

class TColumn : public TCustomRowCol {
public:
  static constexpr uint16_t kMaxIndex = 255;

  // The default width, not hidden, the default format.
  TColumn(TColumns* AOwner, uint16_t AIndex, TCommonWorkbookCellData* ACommonCellData);

  double Width() const { return Size(); }  // characters
  void SetWidth(double Value) { SetSize(Value); }
  int32_t WidthPx() const { return SizePx(); }
  void SetWidthPx(int32_t Value) { SetSizePx(Value); }
  // 0 while hidden.
  double VisibleWidth() const { return Hidden() ? 0 : Width(); }
  int32_t VisibleWidthPx() const { return Hidden() ? 0 : WidthPx(); }

  // Resets the column and deletes its cells.
  void Clear();
  // The source's width, hidden flag, format and outline level; stores
  // the column.
  void Assign(const TCustomRowCol& ASource) { AssignLineData(ASource.LineData()); }

protected:
  int32_t DefaultSizePx() const override;
  double SizeFromPixels(int32_t Px) const override;
  int32_t PixelsFromSize(double Size) const override;
  bool HoldsCell(const TCell& ACell) const override;
};

class TColumns : public TCustomRowCols {
public:
  using TItem = TColumn;
  using TPosition = uint16_t;
  using TColumnHandle = TItemHandle<TColumns>;

  TColumns(TSheetItemStores* AOwner, TCommonWorkbookCellData* ACommonWorkbookCellData);

  // Throws EXLSError EXLS_BADROWCOL for an index above 255: a sheet has no
  // such column to write.
  // A column outside 0..255 throws EXLSError EXLS_BADROWCOL.
  TColumnHandle GetItem(int32_t AIndex);
  TColumn* Find(uint16_t AIndex) const;
  TColumn* GetItemByIndex(int Index) const;
  TColumn& ItemAt(uint16_t AIndex);

  // Every operation on a range of columns (bounds inclusive) does nothing
  // when the range ends before it starts, and carries the columns' cells
  // and ranges along.

  // Resets the stored columns of the range and deletes their cells.
  void ClearColumns(uint16_t ALeftColumn, uint16_t ARightColumn);
  // Clears the columns and moves the columns right of them into their
  // place.
  void DeleteColumns(uint16_t ALeftColumn, uint16_t ARightColumn);
  // Moves the columns right of AColumnAfter by ColumnCountToInsert;
  // columns pushed past the last column are lost.
  void InsertColumns(uint16_t AColumnAfter, uint16_t ColumnCountToInsert);
  // Copies or moves the columns so that the first lands on
  // ADestLeftColumn.
  void CopyColumns(uint16_t ALeftColumn, uint16_t ARightColumn, uint16_t ADestLeftColumn);
  void MoveColumns(uint16_t ALeftColumn, uint16_t ARightColumn, uint16_t ADestLeftColumn);

  // The widest displayed text of the stored cells of the columns within
  // the rows becomes each column's width, at most AMaxWidthPx; a column
  // without such text keeps its width. Wrapping cells wider than their
  // column and merged cells do not count. Widths can shrink.
  static constexpr uint16_t kAutoFitMaxWidthPx = 10000;
  void AutoFit(uint16_t ALeftColumn, uint16_t ARightColumn, int32_t ATopRow, int32_t ABottomRow,
               uint16_t AMaxWidthPx);
  void AutoFit(uint16_t ALeftColumn, uint16_t ARightColumn, uint16_t AMaxWidthPx);
  void AutoFit(uint16_t ALeftColumn, uint16_t ARightColumn);
  void AutoFit();

protected:
  TLineKind LineKind() const override { return TLineKind::Columns; }
  std::unique_ptr<TCustomRowCol> MakeLine(uint16_t AIndex) override;
};

}  // namespace qm::xlswriter
