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
  // The source's height, hidden flag and format; stores the row.
  void Assign(const TCustomRowCol& ASource) { AssignLine(ASource); }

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

  TRowHandle GetItem(uint16_t AIndex) { return TRowHandle(*this, AIndex); }
  TRow* Find(uint16_t AIndex) const;
  TRow* GetItemByIndex(int Index) const;
  TRow& ItemAt(uint16_t AIndex);

  // Resets the stored rows of the inclusive range and deletes their cells;
  // nothing when the end is before the start.
  void ClearRows(uint16_t ATopRow, uint16_t ABottomRow);

protected:
  std::unique_ptr<TCustomRowCol> MakeLine(uint16_t AIndex) override;
};

}  // namespace qm::xlswriter
