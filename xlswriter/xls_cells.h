// TCells: the cell store of a sheet, keyed by row and column, with the
// operations on rectangles of cells (clear, move, copy).
#pragma once

#include <cstdint>
#include <string>

#include "xlswriter/xls_cell.h"
#include "xlswriter/xls_item_store.h"

namespace qm::xlswriter {

struct TCellPosition {
  uint16_t Row = 0;
  uint16_t Col = 0;
  bool operator==(const TCellPosition&) const = default;
};

class TCells : public TCustomXLSItems {
public:
  using TItem = TCell;
  using TPosition = TCellPosition;
  using TCellHandle = TItemHandle<TCells>;

  // The last column of a sheet; rows take the whole 16-bit range.
  static constexpr uint16_t kMaxColumn = 255;
  static constexpr uint16_t kMaxRow = 65535;

  TCells(TSheetItemStores* AOwner, TCommonWorkbookCellData* ACommonWorkbookCellData);

  // Four bytes: row low, row high, column low, column high.
  static std::string MakeKey(uint16_t ARow, uint16_t ACol);
  std::string GetItemKey(const TCustomXLSItem& AItem) const override;

  // The cell at a position: the stored one, else a new temporary cell;
  // throws EXLSError EXLS_BADROWCOL for a row outside 0..kMaxRow or a
  // column outside 0..kMaxColumn: a position past the sheet is refused,
  // never wrapped onto the first rows or columns.
  TCellHandle GetItem(int32_t ARow, int32_t ACol);
  // The stored cell at a position, or nullptr; valid until the store
  // changes.
  TCell* Find(uint16_t ARow, uint16_t ACol) const;
  TCell* GetItemByIndex(int Index) const;

  // The stored cell at a position, else the temporary cell for it (made
  // when the temporary cell is another position's).
  TCell& ItemAt(TCellPosition APosition);

  // Deletes every stored cell inside the inclusive bounds.
  void ClearCellsRange(uint16_t ATopRow, uint16_t ABottomRow, uint16_t ALeftColumn, uint16_t ARightColumn);
  // Moves the stored cells of a rectangle so that its top-left corner
  // lands on the destination. Cells that would leave the sheet are
  // deleted; cells already at the destination are deleted first. Merged
  // ranges wholly inside the rectangle move with it.
  void MoveCellsRange(uint16_t ATopRow, uint16_t ABottomRow, uint16_t ALeftColumn, uint16_t ARightColumn,
                      uint16_t ADestTopRow, uint16_t ADestLeftColumn);
  // Copies the stored cells of a rectangle so that its top-left corner
  // lands on the destination; overlapping copies read every source before
  // overwriting it. Positions outside the sheet are skipped. Merged ranges
  // wholly inside the rectangle get merged copies at the destination.
  void CopyCellsRange(uint16_t ATopRow, uint16_t ABottomRow, uint16_t ALeftColumn, uint16_t ARightColumn,
                      uint16_t ADestTopRow, uint16_t ADestLeftColumn);
  // The same for the cells alone, leaving the ranges as they are.
  // The destination may lie partly or wholly past the sheet's end.
  void MoveStoredCells(uint16_t ATopRow, uint16_t ABottomRow, uint16_t ALeftColumn, uint16_t ARightColumn,
                       int32_t ADestTopRow, int32_t ADestLeftColumn);
  void CopyStoredCells(uint16_t ATopRow, uint16_t ABottomRow, uint16_t ALeftColumn, uint16_t ARightColumn,
                       int32_t ADestTopRow, int32_t ADestLeftColumn);
  // MoveStoredCells when AMove, else CopyStoredCells.
  void CarryStoredCells(uint16_t ATopRow, uint16_t ABottomRow, uint16_t ALeftColumn, uint16_t ARightColumn,
                        int32_t ADestTopRow, int32_t ADestLeftColumn, bool AMove);
  // Merged ranges follow a block of cells moved or copied (AMove False) to
  // a new top-left corner: their rectangles wholly inside the block are
  // moved or copied along and the ranges merged again.
  void FollowMergedRanges(uint16_t ATopRow, uint16_t ABottomRow, uint16_t ALeftColumn, uint16_t ARightColumn,
                          int32_t ADestTopRow, int32_t ADestLeftColumn, bool AMove);

  // Gives the stored cell at Index a new position.
  void RelabelItem(int Index, uint16_t ARow, uint16_t ACol);

private:
  // The cells and the merged ranges of a block, moved or copied.
  void CarryCellsRange(uint16_t ATopRow, uint16_t ABottomRow, uint16_t ALeftColumn, uint16_t ARightColumn,
                       int32_t ADestTopRow, int32_t ADestLeftColumn, bool AMove);
  // A new temporary cell for a position, in place of the previous one.
  TCell& MakeTmpCell(TCellPosition APosition);
};

}  // namespace qm::xlswriter
