// Client anchors: layout, sheet coordinates, moving and copying.
#include "gridxls/escher_anchor.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "gridxls/biff_fields.h"
#include "gridxls/escher_caches.h"
#include "gridxls/rowcol_records.h"

namespace qm::gridxls {

namespace {

// Offsets are fractions of the cell they lie in: 1024 units make a full column width, 255 a full
// row height.
constexpr int32_t ColOffsetUnits = 1024;
constexpr int32_t RowOffsetUnits = 255;

// Halves go to the even neighbour, as the sheet's own pixel arithmetic does.
int32_t RoundEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// An offset of 512 in a column 64 wide that starts at 100 gives 100 + 512 * 64 / 1024 = 132. The
// product is taken in double, so a large offset times a large size cannot overflow an integer.
int32_t Edge(int64_t Start, int32_t Size, int32_t Offset, int32_t Units) {
  return static_cast<int32_t>(Start + RoundEven(static_cast<double>(Offset) * Size / Units));
}

// The item's own size is left out: index 3 adds items 0, 1 and 2, and index 0 gives 0.
int64_t SumBefore(int32_t Index, const std::function<int32_t(int32_t)>& SizeOf) {
  int64_t edge = 0;
  for (int32_t k = 0; k < Index; ++k) edge += SizeOf(k);
  return edge;
}

// The last of items 0 to Last whose edge is not past Pos (edges never
// fall, since sizes are not negative), and the offset of Pos in it.
void FromEdge(int32_t Pos, int32_t Last, int32_t Units, const std::function<int32_t(int32_t)>& SizeOf,
              const std::function<int64_t(int32_t)>& EdgeOf, uint16_t& Index, uint16_t& Offset) {
  // Set first, so a position before the sheet's start ends up at the start of item 0.
  Index = 0;
  Offset = 0;
  if (Pos < 0) return;
  // Galloping first, so that a sheet that sums its sizes on demand sums no
  // further than the place looked for.
  int32_t low = 0;
  int32_t high = 1;
  // The edge of low is never past Pos, while high doubles until its edge is or it reaches Last.
  // With sizes of 64 and Pos 400, high stops at 8 (edge 512) with low at 4; the halving below
  // settles on 6 (edge 384), and the offset in a column is 16 / 64 * 1024 = 256.
  while (high < Last && EdgeOf(high) <= Pos) {
    low = high;
    high = std::min(Last, 2 * high);
  }
  // Needed when Last is 0, as high starts at 1.
  high = std::min(high, Last);
  while (low < high) {
    // The middle is rounded up; rounded down it would equal low when two items are left, and the
    // loop would never end.
    const int32_t middle = low + (high - low + 1) / 2;
    if (EdgeOf(middle) <= Pos)
      low = middle;
    else
      high = middle - 1;
  }
  Index = static_cast<uint16_t>(low);
  const int32_t size = SizeOf(low);
  // A hidden item has no width to divide by, so its offset stays 0.
  if (size <= 0) return;
  const int32_t offset = RoundEven(static_cast<double>(Pos - EdgeOf(low)) / size * Units);
  // A position beyond the end of the sheet ends up on the last item at its full offset.
  Offset = static_cast<uint16_t>(std::clamp(offset, 0, Units));
}

// A corner that moves with its own row (or column); one whose row was
// deleted lands on the first row after the deletion, at its top.
void MoveCorner(uint16_t& Index, uint16_t& Offset, int32_t Pos, int32_t Count, int32_t Max) {
  if (Index < Pos) return;
  const int32_t old = Index;
  IncWordClamped(Index, Count, Max, Pos);
  // With rows 5 to 7 deleted (Pos 5, Count -3), a corner in row 6 gives 3, which is below 5: its
  // row is gone and its offset is dropped. A corner in row 8 gives 5 and keeps its offset.
  // Insertions never meet the condition.
  if (old + Count < Pos) Offset = 0;
}

// A top-left corner that moves with its cell, the bottom-right one after it.
void MoveKeepingSize(uint16_t& Index1, uint16_t& Index2, int32_t Pos, int32_t Count, int32_t Max) {
  if (Index1 < Pos) return;
  const int32_t old = Index1;
  IncWordClamped(Index1, Count, Max, Pos);
  // The second corner moves by what the first one really moved, not by Count. If rows 5 to 7 go
  // and the object covers rows 6 to 9, the first corner stops at 5, a step of -1, so the second
  // goes to 8 and the span of three rows is kept.
  IncWordClamped(Index2, Index1 - old, Max, Index1);
}

}  // namespace

int64_t TEscherSheetSizes::ColLeft(int32_t aCol) const {
  return SumBefore(aCol, [this](int32_t c) { return GetColWidth(c); });
}

int64_t TEscherSheetSizes::RowTop(int32_t aRow) const {
  return SumBefore(aRow, [this](int32_t r) { return GetRowHeight(r); });
}

int32_t AnchorX(const TEscherSheetSizes& Sheet, int32_t Col, int32_t Dx) {
  return Edge(Sheet.ColLeft(Col), Sheet.GetColWidth(Col), Dx, ColOffsetUnits);
}

int32_t AnchorY(const TEscherSheetSizes& Sheet, int32_t Row, int32_t Dy) {
  return Edge(Sheet.RowTop(Row), Sheet.GetRowHeight(Row), Dy, RowOffsetUnits);
}

// The inverse of AnchorX, up to rounding; a position on the border of two columns goes to the
// right-hand one, with offset 0.
void ColFromX(const TEscherSheetSizes& Sheet, int32_t X, uint16_t& Col, uint16_t& Dx) {
  FromEdge(X, MaxCol, ColOffsetUnits, [&](int32_t c) { return Sheet.GetColWidth(c); },
           [&](int32_t c) { return Sheet.ColLeft(c); }, Col, Dx);
}

void RowFromY(const TEscherSheetSizes& Sheet, int32_t Y, uint16_t& Row, uint16_t& Dy) {
  FromEdge(Y, MaxRow, RowOffsetUnits, [&](int32_t r) { return Sheet.GetRowHeight(r); },
           [&](int32_t r) { return Sheet.RowTop(r); }, Row, Dy);
}

TEscherClientAnchorRecord::TEscherClientAnchorRecord(const TEscherRecordHeader& aEscherHeader,
                                                     TEscherDwgGroupCache* aDwgGroupCache,
                                                     TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent)
    : TEscherKind(aEscherHeader, aDwgGroupCache, aDwgCache, aParent) {
  if (DwgCache != nullptr) DwgCache->Anchor.Add(this);
  fShape.Attach(this, aParent);
}

TEscherClientAnchorRecord::~TEscherClientAnchorRecord() {
  // The cache holds bare pointers, so a freed anchor must leave it, except when the whole cache is
  // being torn down.
  if (DwgCache != nullptr && !DwgCache->Destroying) DwgCache->Anchor.Remove(this);
  fShape.Detach(this);
}

std::unique_ptr<TEscherClientAnchorRecord> TEscherClientAnchorRecord::CreateFromData(
    const TClientAnchor& aAnchor, TEscherDwgGroupCache* aDwgGroupCache, TEscherDwgCache* aDwgCache,
    TEscherContainerRecord* aParent, const TEscherSheetSizes* sSheet) {
  auto anchor = std::make_unique<TEscherClientAnchorRecord>(
      TEscherRecordHeader{0, escher::ClientAnchor, ClientAnchorSize}, aDwgGroupCache, aDwgCache, aParent);
  // Clearing must come before StoreAnchor, or it would wipe the stored fields; SaveObjectCoords
  // reads those fields back and so comes last.
  anchor->ClearData();
  anchor->StoreAnchor(aAnchor);
  anchor->AfterCreate();
  anchor->SaveObjectCoords(sSheet);
  return anchor;
}

std::unique_ptr<TEscherRecord> TEscherClientAnchorRecord::DoCopyTo(TEscherDwgCache* NewDwgCache, int32_t RowOfs,
                                                                   int32_t ColOfs, TEscherSheetSizes* dSheet) const {
  std::unique_ptr<TEscherRecord> copy = TEscherDataRecord::DoCopyTo(NewDwgCache, RowOfs, ColOfs, dSheet);
  auto& anchor = static_cast<TEscherClientAnchorRecord&>(*copy);
  // The link to the shape and the recorded rectangle are not part of the record's bytes, so the
  // copy gets them here.
  anchor.fShape.Attach(&anchor, anchor.FParent);
  anchor.SaveRect = SaveRect;
  anchor.RectSaved = RectSaved;
  if (anchor.Data.size() >= ClientAnchorSize) {
    TClientAnchor a = anchor.GetAnchor();
    a.Row1 = static_cast<uint16_t>(a.Row1 + RowOfs);
    a.Row2 = static_cast<uint16_t>(a.Row2 + RowOfs);
    a.Col1 = static_cast<uint16_t>(a.Col1 + ColOfs);
    a.Col2 = static_cast<uint16_t>(a.Col2 + ColOfs);
    anchor.StoreAnchor(a);
    // Flags 1 and 2 get the bottom-right corner worked out again from the recorded size at the new
    // place. Flag 3 goes back to the recorded place, whatever the offsets were, and flag 0 keeps
    // the shifted cells.
    anchor.RestoreObjectCoords(dSheet);
  }
  return copy;
}

TClientAnchor TEscherClientAnchorRecord::GetAnchor() const {
  // A record too short for the nine words reads as a default anchor, so callers that write back
  // check the length themselves.
  if (Data.size() < ClientAnchorSize) return {};
  return {GetWord(Data, 0),  GetWord(Data, 2),  GetWord(Data, 4),  GetWord(Data, 6), GetWord(Data, 8),
          GetWord(Data, 10), GetWord(Data, 12), GetWord(Data, 14), GetWord(Data, 16)};
}

void TEscherClientAnchorRecord::StoreAnchor(const TClientAnchor& a) {
  // The order must match GetAnchor: the flag, then column, offset, row and offset for each corner,
  // 18 bytes in all.
  const uint16_t fields[] = {a.Flag, a.Col1, a.Dx1, a.Row1, a.Dy1, a.Col2, a.Dx2, a.Row2, a.Dy2};
  for (int32_t i = 0; i < 9; ++i) SetWord(Data, 2 * i, fields[i]);
}

void TEscherClientAnchorRecord::SetAnchor(const TClientAnchor& aAnchor, const TEscherSheetSizes* sSheet) {
  StoreAnchor(aAnchor);
  // Without a new recording, the next RestoreObjectCoords would bring back the old size or place.
  SaveObjectCoords(sSheet);
}

void TEscherClientAnchorRecord::SaveObjectCoords(const TEscherSheetSizes* sSheet) {
  const TClientAnchor a = GetAnchor();
  // An object with flag 0 stretches with its cells, so it has no size or place to remember.
  if (sSheet == nullptr || (a.Flag & 3) == 0) return;
  SaveRect.x1 = AnchorX(*sSheet, a.Col1, a.Dx1);
  SaveRect.y1 = AnchorY(*sSheet, a.Row1, a.Dy1);
  SaveRect.x2 = AnchorX(*sSheet, a.Col2, a.Dx2);
  SaveRect.y2 = AnchorY(*sSheet, a.Row2, a.Dy2);
  RectSaved = true;
}

void TEscherClientAnchorRecord::RestoreObjectCoords(const TEscherSheetSizes* dSheet) {
  if (dSheet == nullptr || !RectSaved || Data.size() < ClientAnchorSize) return;
  TClientAnchor a = GetAnchor();
  switch (a.Flag & 3) {
    case 1:
    case 2:
      // Only the recorded size is used here, not the place. A width recorded from 100 to 300 with
      // the left edge now at 164 puts the right edge at 364. SaveRect itself is not changed, so
      // rounding does not build up over repeated calls.
      ColFromX(*dSheet, AnchorX(*dSheet, a.Col1, a.Dx1) + SaveRect.x2 - SaveRect.x1, a.Col2, a.Dx2);
      RowFromY(*dSheet, AnchorY(*dSheet, a.Row1, a.Dy1) + SaveRect.y2 - SaveRect.y1, a.Row2, a.Dy2);
      break;
    case 3:
      // Both corners come from the recorded place, so the old cells do not matter.
      ColFromX(*dSheet, SaveRect.x1, a.Col1, a.Dx1);
      ColFromX(*dSheet, SaveRect.x2, a.Col2, a.Dx2);
      RowFromY(*dSheet, SaveRect.y1, a.Row1, a.Dy1);
      RowFromY(*dSheet, SaveRect.y2, a.Row2, a.Dy2);
      break;
    default:
      return;
  }
  StoreAnchor(a);
}

void TEscherClientAnchorRecord::ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos,
                                                         int32_t aColCount, const TSheetInfo& SheetInfo, bool Forced,
                                                         TEscherSheetSizes* dSheet) {
  // An anchor whose bytes do not hold a whole anchor is kept as it came.
  if (SheetInfo.FormulaSheet != SheetInfo.InsSheet || Data.size() < ClientAnchorSize) return;
  TClientAnchor a = GetAnchor();
  // Forced makes the object move with its cells at a fixed size, whatever its own flag says.
  const int32_t mode = Forced ? 2 : a.Flag;
  switch (mode & 3) {
    case 0:
      // The corners move independently, so an insertion between them stretches the object: rows 3
      // to 6 with two rows inserted at 5 become 3 to 8.
      MoveCorner(a.Row1, a.Dy1, aRowPos, aRowCount, MaxRow);
      MoveCorner(a.Row2, a.Dy2, aRowPos, aRowCount, MaxRow);
      MoveCorner(a.Col1, a.Dx1, aColPos, aColCount, MaxCol);
      MoveCorner(a.Col2, a.Dx2, aColPos, aColCount, MaxCol);
      StoreAnchor(a);
      break;
    case 1:
    case 2:
      MoveKeepingSize(a.Row1, a.Row2, aRowPos, aRowCount, MaxRow);
      MoveKeepingSize(a.Col1, a.Col2, aColPos, aColCount, MaxCol);
      StoreAnchor(a);
      // Must follow the move: it measures from the new top-left cell and corrects the bottom-right
      // one for the sizes of the cells now underneath.
      RestoreObjectCoords(dSheet);
      break;
    default:
      // The object stays where it is on the sheet while the cells shift beneath it, so only its
      // cell references are worked out again.
      RestoreObjectCoords(dSheet);
      break;
  }
}

bool TEscherClientAnchorRecord::Inside(int32_t FirstRow, int32_t LastRow, int32_t FirstCol, int32_t LastCol) const {
  const TClientAnchor a = GetAnchor();
  // The cell of the bottom-right corner counts even at offset 0: an object filling rows 5 to 7
  // exactly but ending at the top of row 8 is not inside 5 to 7.
  return a.Row1 >= FirstRow && a.Row2 <= LastRow && a.Col1 >= FirstCol && a.Col2 <= LastCol;
}

bool TEscherClientAnchorRecord::AllowDelete(int32_t FirstRow, int32_t LastRow, int32_t FirstCol,
                                            int32_t LastCol) const {
  return (GetAnchor().Flag & 3) == 0 && Inside(FirstRow, LastRow, FirstCol, LastCol);
}

bool TEscherClientAnchorRecord::AllowCopy(int32_t FirstRow, int32_t LastRow, int32_t FirstCol, int32_t LastCol) const {
  const int32_t flag = GetAnchor().Flag & 3;
  // Moving and restoring treat flags 1 and 2 alike; copying tells them apart. Filter buttons carry
  // flag 1 and are therefore not copied with a block.
  return (flag == 0 || flag == 2) && Inside(FirstRow, LastRow, FirstCol, LastCol);
}

}  // namespace qm::gridxls
