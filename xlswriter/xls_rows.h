// TRow and TRows: row objects of a sheet, with heights in points and
// pixels, and the store that keeps them by row index.
#pragma once

#include <cstdint>
#include <memory>

#include "xlswriter/xls_row_col.h"

namespace qm::xlswriter {

class TRows;

class TRow : public TCustomRowCol {
public:
  static constexpr uint16_t kMaxIndex = 65535;

  // The default height, not hidden, the default format.
  TRow(TRows* AOwner, uint16_t AIndex, TCommonWorkbookCellData* ACommonCellData);

  double Height() const { return Size(); }  // points
  void SetHeight(double Value) { SetSize(Value); }
  int32_t HeightPx() const { return SizePx(); }
  void SetHeightPx(int32_t Value) { SetSizePx(Value); }
  // 0 while hidden.
  double VisibleHeight() const { return Hidden() ? 0 : Height(); }
  int32_t VisibleHeightPx() const { return Hidden() ? 0 : HeightPx(); }

  // Leaves the height to the reading application.
  void AutoFit() { ClearSizeChanged(); }
  // Resets the row and deletes its cells.
  void Clear();
  // The source's height, hidden flag, format and outline level; stores
  // the row.
  void Assign(const TCustomRowCol& ASource) { AssignLineData(ASource.LineData()); }

protected:
  int32_t DefaultSizePx() const override;
  double SizeFromPixels(int32_t Px) const override;
  int32_t PixelsFromSize(double Size) const override;
  bool HoldsCell(const TCell& ACell) const override;
};

class TRows : public TCustomRowCols {
public:
  using TItem = TRow;
  using TPosition = uint16_t;
  using TRowHandle = TItemHandle<TRows>;

  TRows(TSheetItemStores* AOwner, TCommonWorkbookCellData* ACommonWorkbookCellData);

  // A row outside 0..65535 throws EXLSError EXLS_BADROWCOL.
  TRowHandle GetItem(int32_t AIndex);
  TRow* Find(uint16_t AIndex) const;
  TRow* GetItemByIndex(int Index) const;
  TRow& ItemAt(uint16_t AIndex);

  // Every operation on a range of rows (bounds inclusive) does nothing
  // when the range ends before it starts, and carries the rows' cells and
  // ranges along.

  // Resets the stored rows of the range and deletes their cells.
  void ClearRows(uint16_t ATopRow, uint16_t ABottomRow);
  // Clears the rows and moves the rows below up into their place.
  void DeleteRows(uint16_t ATopRow, uint16_t ABottomRow);
  // Moves the rows below ARowAfter down by RowCountToInsert; rows pushed
  // past the last row are lost.
  void InsertRows(uint16_t ARowAfter, uint16_t RowCountToInsert);
  // Copies or moves the rows so that the first lands on ADestTopRow.
  void CopyRows(uint16_t ATopRow, uint16_t ABottomRow, uint16_t ADestTopRow);
  void MoveRows(uint16_t ATopRow, uint16_t ABottomRow, uint16_t ADestTopRow);

protected:
  TLineKind LineKind() const override { return TLineKind::Rows; }
  std::unique_ptr<TCustomRowCol> MakeLine(uint16_t AIndex) override;
};

}  // namespace qm::xlswriter
