// TCells: finding, making, clearing, moving and copying the cells of a
// sheet.
#include "xlswriter/xls_cells.h"

#include <algorithm>
#include <vector>

#include "xlswriter/xls_error.h"
#include "xlswriter/xls_item_stores.h"
#include "xlswriter/xls_range.h"

namespace qm::xlswriter {
namespace {

// Keeps a sheet's cells under a four-byte key made from row and column, and works on rectangles of
// them. A position without a stored cell is served by one temporary cell, which is replaced when
// another such position is asked for. Moving relabels the stored cells in place, while copying
// takes a snapshot and writes it through ItemAt. The MoveCellsRange and CopyCellsRange entry
// points carry the cells first and then let the merged ranges follow; the StoredCells variants
// leave the ranges alone.
constexpr int32_t kMaxRow = 65535;

// Rows need no such check, as a 16-bit row cannot pass the last one.
void CheckColumn(uint16_t ACol) {
  if (ACol > TCells::kMaxColumn) throw EXLSError(TXLSErrorCode::EXLS_BADROWCOL);
}

// Bounds are inclusive and 32-bit, so a shifted rectangle that starts below 0 or ends past row
// 65535 still compares correctly.
bool Inside(const TCell& ACell, int32_t ATop, int32_t ABottom, int32_t ALeft, int32_t ARight) {
  return ACell.Row() >= ATop && ACell.Row() <= ABottom && ACell.Col() >= ALeft && ACell.Col() <= ARight;
}

// An empty block, or one that would land where it stands.
bool CarriesNothing(int32_t ATop, int32_t ABottom, int32_t ALeft, int32_t ARight, int32_t ADestTop,
                    int32_t ADestLeft) {
  return ALeft > ARight || ATop > ABottom || (ADestTop == ATop && ADestLeft == ALeft);
}

// Must be asked before a shifted position is narrowed to 16 bits, where row 65536 would turn into
// row 0.
bool OnSheet(int32_t ARow, int32_t ACol) {
  return ARow >= 0 && ARow <= kMaxRow && ACol >= 0 && ACol <= TCells::kMaxColumn;
}

}  // namespace

TCells::TCells(TSheetItemStores* AOwner, TCommonWorkbookCellData* ACommonWorkbookCellData)
    : TCustomXLSItems(AOwner, ACommonWorkbookCellData) {}

// Row 258 (0x0102) and column 3 give the bytes 02 01 03 00. The key has a fixed length and may
// contain zero bytes, so it is no C string.
std::string TCells::MakeKey(uint16_t ARow, uint16_t ACol) {
  return {static_cast<char>(ARow & 0xFF), static_cast<char>(ARow >> 8), static_cast<char>(ACol & 0xFF),
          static_cast<char>(ACol >> 8)};
}

std::string TCells::GetItemKey(const TCustomXLSItem& AItem) const {
  const auto& cell = static_cast<const TCell&>(AItem);
  return MakeKey(cell.Row(), cell.Col());
}

TCells::TCellHandle TCells::GetItem(int32_t ARow, int32_t ACol) {
  // Tested on the 32-bit values, since -1 narrowed first would pass as row 65535.
  if (ARow < 0 || ARow > kMaxRow || ACol < 0 || ACol > kMaxColumn) throw EXLSError(TXLSErrorCode::EXLS_BADROWCOL);
  const TCellPosition Position{static_cast<uint16_t>(ARow), static_cast<uint16_t>(ACol)};
  // Every fetch of an unstored position starts from a new cell, so that it
  // takes the line formats as they are now.
  if (!Find(Position.Row, Position.Col)) MakeTmpCell(Position);
  return TCellHandle(*this, Position);
}

TCell* TCells::Find(uint16_t ARow, uint16_t ACol) const {
  return static_cast<TCell*>(FindByKey(MakeKey(ARow, ACol)));
}

TCell* TCells::GetItemByIndex(int Index) const {
  return static_cast<TCell*>(TCustomXLSItems::GetItemByIndex(Index));
}

TCell& TCells::ItemAt(TCellPosition APosition) {
  CheckColumn(APosition.Col);
  if (TCell* stored = Find(APosition.Row, APosition.Col)) return *stored;
  auto* temporary = static_cast<TCell*>(TmpItem());
  // Reusing the temporary cell for the same position keeps what it already holds; a new one would
  // start afresh.
  if (temporary && temporary->Row() == APosition.Row && temporary->Col() == APosition.Col) return *temporary;
  return MakeTmpCell(APosition);
}

// References to the previous temporary cell must not be used after this call.
TCell& TCells::MakeTmpCell(TCellPosition APosition) {
  return static_cast<TCell&>(
      *ReplaceTmpItem(std::make_unique<TCell>(this, APosition.Row, APosition.Col, CommonWorkbookCellData())));
}

void TCells::ClearCellsRange(uint16_t ATopRow, uint16_t ABottomRow, uint16_t ALeftColumn,
                             uint16_t ARightColumn) {
  // Counting down keeps the index valid while deletions shrink Count().
  for (int i = Count() - 1; i >= 0; --i) {
    TCell* cell = GetItemByIndex(i);
    if (Inside(*cell, ATopRow, ABottomRow, ALeftColumn, ARightColumn)) DeleteItem(cell);
  }
}

void TCells::RelabelItem(int Index, uint16_t ARow, uint16_t ACol) {
  TCell& cell = *GetItemByIndex(Index);
  // The old key has to be taken before Row and Col change, because GetItemKey builds it from those
  // fields. ItemKeyChanged needs it to find the entry under the former position.
  const std::string oldKey = GetItemKey(cell);
  cell.FData.Row = ARow;
  cell.FData.Col = ACol;
  ItemKeyChanged(Index, oldKey);
}

void TCells::MoveCellsRange(uint16_t ATopRow, uint16_t ABottomRow, uint16_t ALeftColumn,
                            uint16_t ARightColumn, uint16_t ADestTopRow, uint16_t ADestLeftColumn) {
  CarryCellsRange(ATopRow, ABottomRow, ALeftColumn, ARightColumn, ADestTopRow, ADestLeftColumn, true);
}

void TCells::CopyCellsRange(uint16_t ATopRow, uint16_t ABottomRow, uint16_t ALeftColumn,
                            uint16_t ARightColumn, uint16_t ADestTopRow, uint16_t ADestLeftColumn) {
  CarryCellsRange(ATopRow, ABottomRow, ALeftColumn, ARightColumn, ADestTopRow, ADestLeftColumn, false);
}

void TCells::CarryCellsRange(uint16_t ATopRow, uint16_t ABottomRow, uint16_t ALeftColumn,
                             uint16_t ARightColumn, int32_t ADestTopRow, int32_t ADestLeftColumn, bool AMove) {
  // FollowMergedRanges has no such test of its own, so this return also keeps the ranges from
  // being shifted by an empty block or onto themselves.
  if (CarriesNothing(ATopRow, ABottomRow, ALeftColumn, ARightColumn, ADestTopRow, ADestLeftColumn)) return;
  CarryStoredCells(ATopRow, ABottomRow, ALeftColumn, ARightColumn, ADestTopRow, ADestLeftColumn, AMove);
  FollowMergedRanges(ATopRow, ABottomRow, ALeftColumn, ARightColumn, ADestTopRow, ADestLeftColumn, AMove);
}

void TCells::CarryStoredCells(uint16_t ATopRow, uint16_t ABottomRow, uint16_t ALeftColumn,
                              uint16_t ARightColumn, int32_t ADestTopRow, int32_t ADestLeftColumn, bool AMove) {
  if (AMove)
    MoveStoredCells(ATopRow, ABottomRow, ALeftColumn, ARightColumn, ADestTopRow, ADestLeftColumn);
  else
    CopyStoredCells(ATopRow, ABottomRow, ALeftColumn, ARightColumn, ADestTopRow, ADestLeftColumn);
}

void TCells::FollowMergedRanges(uint16_t ATopRow, uint16_t ABottomRow, uint16_t ALeftColumn,
                                uint16_t ARightColumn, int32_t ADestTopRow, int32_t ADestLeftColumn,
                                bool AMove) {
  // Cells without an owner, or whose owner has no ranges, have nothing to follow.
  TRanges* ranges = Owner() ? Owner()->Ranges() : nullptr;
  if (!ranges) return;
  for (int i = 0; i < ranges->RangesCount(); ++i) {
    TRange& range = ranges->GetItem(i);
    if (!range.Merged()) continue;
    range.InternalShift(ATopRow, ABottomRow, ALeftColumn, ARightColumn, ADestTopRow, ADestLeftColumn, AMove);
    // Called for each merged range, including those the block did not touch.
    range.MergeCells();
  }
}

void TCells::MoveStoredCells(uint16_t ATopRow, uint16_t ABottomRow, uint16_t ALeftColumn,
                             uint16_t ARightColumn, int32_t ADestTopRow, int32_t ADestLeftColumn) {
  if (CarriesNothing(ATopRow, ABottomRow, ALeftColumn, ARightColumn, ADestTopRow, ADestLeftColumn)) return;
  const int32_t rowShift = ADestTopRow - ATopRow;
  const int32_t columnShift = ADestLeftColumn - ALeftColumn;

  // Cells already where the block lands would share a position with a
  // moved cell; the moved cells take their places.
  for (int i = Count() - 1; i >= 0; --i) {
    // Cells of the block itself are spared even where source and destination overlap. Moving rows
    // 0-9 to row 5 lands on rows 5-14: cells in rows 10-14 within the block's columns are deleted,
    // while those in rows 5-9 move on themselves.
    TCell* cell = GetItemByIndex(i);
    if (Inside(*cell, ADestTopRow, ABottomRow + rowShift, ADestLeftColumn, ARightColumn + columnShift) &&
        !Inside(*cell, ATopRow, ABottomRow, ALeftColumn, ARightColumn))
      DeleteItem(cell);
  }

  // Moving each cell after the cell standing on its target keeps every
  // position held by one cell at a time: order by the progress along the
  // shift, farthest first.
  std::vector<TCell*> moving;
  for (int i = 0; i < Count(); ++i) {
    TCell* cell = GetItemByIndex(i);
    if (Inside(*cell, ATopRow, ABottomRow, ALeftColumn, ARightColumn)) moving.push_back(cell);
  }
  // A cell standing on another's target is ahead of it by rowShift² + columnShift², which is above
  // zero, so it sorts first. With a shift of 5 rows, row 9 scores 45 and row 4 scores 20: row 9
  // leaves for row 14 before row 4 takes its place. With a shift of -2, row 2 scores -4 and goes
  // before row 4 with -8. The products are 64-bit because 65535 * 65535 does not fit in 32.
  auto progress = [&](const TCell* cell) {
    return int64_t{rowShift} * cell->Row() + int64_t{columnShift} * cell->Col();
  };
  std::stable_sort(moving.begin(), moving.end(),
                   [&](const TCell* a, const TCell* b) { return progress(a) > progress(b); });

  std::vector<TCell*> leaving;
  for (TCell* cell : moving) {
    const int32_t row = cell->Row() + rowShift;
    const int32_t col = cell->Col() + columnShift;
    if (OnSheet(row, col))
      RelabelItem(IndexOfItem(*cell), static_cast<uint16_t>(row), static_cast<uint16_t>(col));
    else
      leaving.push_back(cell);
  }
  for (TCell* cell : leaving) DeleteItem(cell);
}

void TCells::CopyStoredCells(uint16_t ATopRow, uint16_t ABottomRow, uint16_t ALeftColumn,
                             uint16_t ARightColumn, int32_t ADestTopRow, int32_t ADestLeftColumn) {
  if (CarriesNothing(ATopRow, ABottomRow, ALeftColumn, ARightColumn, ADestTopRow, ADestLeftColumn)) return;
  const int32_t rowShift = ADestTopRow - ATopRow;
  const int32_t columnShift = ADestLeftColumn - ALeftColumn;

  // Every source is read before any target is written, so a block copied
  // onto itself copies what it held before.
  struct TSource {
    // The target position, already shifted and not yet checked against the sheet, hence 32 bits.
    int32_t Row, Col;
    TCellData Data;
    int32_t XF;
  };
  // Holds values, not pointers, as writing the targets may change the very cells that were read.
  // Copying rows 0-2 to row 1 directly would spread row 0 down through row 3.
  std::vector<TSource> sources;
  for (int i = 0; i < Count(); ++i) {
    const TCell& cell = *GetItemByIndex(i);
    if (Inside(cell, ATopRow, ABottomRow, ALeftColumn, ARightColumn))
      sources.push_back({cell.Row() + rowShift, cell.Col() + columnShift, cell.FData, cell.XFTableIndex()});
  }
  // Only positions with a stored source cell are written. A destination cell whose source position
  // is empty keeps its content, unlike in a move.
  for (const TSource& source : sources) {
    if (!OnSheet(source.Row, source.Col)) continue;
    ItemAt({static_cast<uint16_t>(source.Row), static_cast<uint16_t>(source.Col)})
        .AssignCellData(source.Data, source.XF, true);
  }
}

}  // namespace qm::xlswriter
