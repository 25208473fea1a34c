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
  // The source's width, hidden flag and format; stores the column.
  void Assign(const TCustomRowCol& ASource) { AssignLine(ASource); }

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
  TColumnHandle GetItem(uint16_t AIndex);
  TColumn* Find(uint16_t AIndex) const;
  TColumn* GetItemByIndex(int Index) const;
  TColumn& ItemAt(uint16_t AIndex);

  // Resets the stored columns of the inclusive range and deletes their
  // cells; nothing when the end is before the start.
  void ClearColumns(uint16_t ALeftColumn, uint16_t ARightColumn);

protected:
  std::unique_ptr<TCustomRowCol> MakeLine(uint16_t AIndex) override;
};

}  // namespace qm::xlswriter
