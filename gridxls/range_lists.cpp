// Rectangles of range records: loading, editing with rows and columns,
// saving in records of limited length; merged cells.
#include "gridxls/range_lists.h"

#include <algorithm>

#include "gridxls/biff_fields.h"
#include "gridxls/ole2_file.h"
#include "gridxls/record_readers.h"
#include "gridxls/rowcol_records.h"
#include "gridxls/structure_records.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Keeps lists of cell rectangles in step with row and column edits and writes them out in records
// of limited length. TRangeValuesList holds the rectangles and does the arithmetic, TRangeEntry
// turns sheet edits into calls on it, TMergedCells adds the rules and records for merged cells,
// and TRangeList passes each operation on to its entries. An insertion first shifts the rectangles
// and then copies those in the source block, while a deletion first erases rectangles and then
// shifts the rest. Saving asks for the count, derives the number and size of the records from it,
// and writes them one by one.
constexpr int32_t kRangeSize = 8;
constexpr int32_t kMergedPerRecord = 513;

// First, Last and Limit let one routine serve both rows and columns. The references allow the
// bounds to be changed in place.
uint16_t& First(TExcelRange& R, bool UseCols) { return UseCols ? R.C1 : R.R1; }
uint16_t& Last(TExcelRange& R, bool UseCols) { return UseCols ? R.C2 : R.R2; }
int32_t Limit(bool UseCols) { return UseCols ? MaxCol : MaxRow; }

// The upper bound is raised to Low when it lies below it, because std::clamp needs its bounds in
// order.
uint16_t Moved(int32_t Value, int32_t Delta, int32_t Low, int32_t High) {
  return static_cast<uint16_t>(std::clamp(Value + Delta, Low, std::max(Low, High)));
}

// Bounds must be in order and within the sheet, and a single cell is refused: rows 3 to 3 with
// columns 2 to 2 give false, with columns 2 to 3 true.
bool Valid(int32_t R1, int32_t C1, int32_t R2, int32_t C2) {
  return R1 >= 0 && R1 <= R2 && R2 <= MaxRow && C1 >= 0 && C1 <= C2 && C2 <= MaxCol && (R1 != R2 || C1 != C2);
}

}  // namespace

// ---- TRangeValuesList -------------------------------------------------------

const TExcelRange& TRangeValuesList::Items(int32_t Index) const {
  // The reference returned stays good only until the list is next changed.
  if (Index < 0 || Index >= Count()) RaiseXls(msg::ListIndexOutOfBounds, {int64_t{Index}});
  return fRanges[static_cast<std::size_t>(Index)];
}

// Appends to the ranges already held, so a caller that wants a fresh list clears it first. A
// 16-bit count is followed by 8 bytes per range, in the order first row, last row, first column,
// last column.
void TRangeValuesList::Load(const TBaseRecord& aRecord, int32_t aPos) {
  const TBaseRecord* record = &aRecord;
  int32_t pos = aPos;
  uint8_t count[2];
  ReadRecordData(record, pos, 2, count);
  const int32_t n = GetWord(count, 0);
  // Ranges are gathered apart so that a read that raises halfway leaves fRanges as it was.
  std::vector<TExcelRange> loaded;
  for (int32_t i = 0; i < n; ++i) {
    uint8_t bytes[kRangeSize];
    ReadRecordData(record, pos, kRangeSize, bytes);
    loaded.push_back({GetWord(bytes, 0), GetWord(bytes, 2), GetWord(bytes, 4), GetWord(bytes, 6)});
  }
  fRanges.insert(fRanges.end(), loaded.begin(), loaded.end());
}

void TRangeValuesList::CopyFrom(const TRangeValuesList& RVL) {
  fRanges.insert(fRanges.end(), RVL.fRanges.begin(), RVL.fRanges.end());
}

// Invalid rectangles and single cells are ignored without an error, and overlap with stored ranges
// is not checked.
void TRangeValuesList::AddNewRange(int32_t FirstRow, int32_t FirstCol, int32_t LastRow, int32_t LastCol) {
  if (!Valid(FirstRow, FirstCol, LastRow, LastCol)) return;
  fRanges.push_back({static_cast<uint16_t>(FirstRow), static_cast<uint16_t>(LastRow), static_cast<uint16_t>(FirstCol),
                     static_cast<uint16_t>(LastCol)});
}

// Stored ranges that share a cell with the given rectangle are erased and the rectangle grows to
// enclose them; nothing is added here. Rows 2 to 4 of column 1 meeting a stored range of rows 4 to
// 6, columns 1 to 2, become rows 2 to 6, columns 1 to 2. An invalid rectangle or a single cell
// changes nothing.
void TRangeValuesList::PreAddNewRange(int32_t& R1, int32_t& C1, int32_t& R2, int32_t& C2) {
  if (!Valid(R1, C1, R2, C2)) return;
  // Walking backwards keeps the indexes still to be visited correct after an erase.
  for (std::size_t i = fRanges.size(); i-- > 0;) {
    const TExcelRange& r = fRanges[i];
    const bool meets = r.R1 <= R2 && r.R2 >= R1 && r.C1 <= C2 && r.C2 >= C1;
    if (!meets) continue;
    R1 = std::min<int32_t>(R1, r.R1);
    R2 = std::max<int32_t>(R2, r.R2);
    C1 = std::min<int32_t>(C1, r.C1);
    C2 = std::max<int32_t>(C2, r.C2);
    fRanges.erase(fRanges.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// All four bounds must match; duplicates go together.
void TRangeValuesList::RemoveEqual(const TExcelRange& aRange) { std::erase(fRanges, aRange); }

// A positive count inserts and a negative one deletes. Inserting 2 rows at row 7 turns rows 5 to 9
// into 5 to 11. Deleting 3 rows from row 4 turns them into 4 to 6: the first bound would become 2
// but is held at the deletion point. Nothing is erased here, and bounds pushed past the sheet's
// end are held at its limit.
void TRangeValuesList::ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos,
                                                int32_t aColCount) {
  for (std::size_t i = fRanges.size(); i-- > 0;) {
    TExcelRange& r = fRanges[i];
    if (r.R1 >= aRowPos) r.R1 = Moved(r.R1, aRowCount, aRowPos, MaxRow);
    // The first bound must be moved before the last, since its new value is the lowest the last
    // may take.
    if (r.R2 >= aRowPos) r.R2 = Moved(r.R2, aRowCount, r.R1, MaxRow);
    if (r.C1 >= aColPos) r.C1 = Moved(r.C1, aColCount, aColPos, MaxCol);
    if (r.C2 >= aColPos) r.C2 = Moved(r.C2, aColCount, r.C1, MaxCol);
  }
}

// Erases ranges but does not shift the others. It has to run before ArrangeInsertRowsAndCols,
// which would collapse a range inside the deleted block onto one row or column instead of removing
// it.
void TRangeValuesList::DeleteRows(int32_t aRow, int32_t aCount, bool Allow1Cell, bool UseCols) {
  for (std::size_t i = fRanges.size(); i-- > 0;) {
    TExcelRange& r = fRanges[i];
    const int32_t first = First(r, UseCols);
    const int32_t last = Last(r, UseCols);
    // Width is measured across the deletion: when rows go, a range one column wide can end up as a
    // single cell.
    const bool oneWide = UseCols ? r.R1 == r.R2 : r.C1 == r.C2;
    const bool inside = first >= aRow && last < aRow + aCount;
    // Only a rectangle that starts inside the block shrinks to one cell.
    const bool shrinksToOneCell = !Allow1Cell && oneWide && first >= aRow && last == aRow + aCount;
    // Deleting 3 rows from row 5 takes rows 5 to 7. A range of rows 6 to 8 in one column would
    // keep only row 8, so it is erased unless Allow1Cell is set.
    if (inside || shrinksToOneCell) fRanges.erase(fRanges.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// Copies only ranges lying wholly inside the source block, and expects the room for the copies to
// have been opened already.
void TRangeValuesList::CopyRowsExclusive(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aCount,
                                         bool UseCols) {
  const int32_t h = LastRow - FirstRow + 1;
  const int32_t c = aCount * h;
  const bool forward = FirstRow < DestRow;
  // When the destination is not after the first source row, the insertion has pushed the source
  // down by c, so it is looked for there.
  const int32_t s1 = forward ? FirstRow : FirstRow + c;
  const int32_t s2 = forward ? LastRow : LastRow + c;
  // The count is fixed before the loop so that copies appended below are not copied again.
  const std::size_t present = fRanges.size();
  for (std::size_t i = 0; i < present; ++i) {
    // Taken by value because push_back may move the vector's storage.
    const TExcelRange source = fRanges[i];
    TExcelRange probe = source;
    if (First(probe, UseCols) < s1 || Last(probe, UseCols) > s2) continue;
    for (int32_t k = 0; k < aCount; ++k) {
      // Forward, copying rows 1 to 2 to row 5 twice gives shifts of 4 and 6. Backward, copying
      // rows 5 to 6 to row 2 twice finds the source at 9 to 10, and shifts of -5 and -7 fill rows
      // 4 to 5, then 2 to 3.
      const int32_t delta = forward ? DestRow - FirstRow + h * k : DestRow - FirstRow - h * (k + 1);
      TExcelRange copy = source;
      for (uint16_t* index : {&First(copy, UseCols), &Last(copy, UseCols)}) {
        const int32_t moved = *index + delta;
        // Tested before the narrowing to 16 bits, which would wrap. Copies appended before the
        // exception stay in the list.
        if (moved < 0 || moved > Limit(UseCols))
          RaiseXls(msg::TooManyEntries, {int64_t{moved}, int64_t{Limit(UseCols)}});
        *index = static_cast<uint16_t>(moved);
      }
      fRanges.push_back(copy);
    }
  }
}

// Also treats ranges that only partly overlap the source: they are stretched, copied whole or
// copied in part. The room must be open already, as for CopyRowsExclusive. MinR1 and MaxR2 must
// hold starting values; they are only widened by the ranges placed, and hold columns when UseCols
// is set.
void TRangeValuesList::CopyRowsInclusive(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aCount,
                                         int32_t& MinR1, int32_t& MaxR2, bool UseCols) {
  const int32_t h = LastRow - FirstRow + 1;
  const int32_t c = aCount * h;
  const bool forward = FirstRow < DestRow;
  const int32_t s1 = forward ? FirstRow : FirstRow + c;
  const int32_t s2 = forward ? LastRow : LastRow + c;
  // R is a copy, so the caller decides whether the result replaces a range or is appended.
  const auto place = [&](TExcelRange R, int32_t a, int32_t b) {
    if (a < 0 || b > Limit(UseCols)) RaiseXls(msg::TooManyEntries, {int64_t{a < 0 ? a : b}, int64_t{Limit(UseCols)}});
    First(R, UseCols) = static_cast<uint16_t>(a);
    Last(R, UseCols) = static_cast<uint16_t>(b);
    MinR1 = std::min(MinR1, a);
    MaxR2 = std::max(MaxR2, b);
    return R;
  };
  const std::size_t present = fRanges.size();
  for (std::size_t i = 0; i < present; ++i) {
    TExcelRange r = fRanges[i];
    const int32_t a = First(r, UseCols);
    const int32_t b = Last(r, UseCols);
    if (b < s1 || a > s2) continue;
    // A range that reaches from the source's start or earlier up to the destination is lengthened
    // over the copies. With source rows 3 to 5, destination 6 and two copies, rows 1 to 5 become 1
    // to 11.
    if (forward && b == DestRow - 1 && a <= s1) {
      fRanges[i] = place(r, a, b + c);
      continue;
    }
    // The mirror case: a range starting just after the inserted room is lengthened upwards to
    // DestRow.
    if (!forward && a == DestRow + c && b >= s2) {
      fRanges[i] = place(r, a - c, b);
      continue;
    }
    if ((forward && b > DestRow - 1) || (!forward && a < DestRow + c)) continue;
    // A range that covers the whole source gives one range over all copies, not one for each.
    // Source rows 3 to 5 copied twice to row 10 turn a range of rows 1 to 7 into an added range of
    // rows 10 to 15.
    if (a <= s1 && b >= s2) {
      fRanges.push_back(place(r, DestRow, DestRow + c - 1));
      continue;
    }
    // Otherwise the overlapping part, as offsets from the source's start, is repeated in each
    // copy. With the same source and destination, rows 4 to 7 give offsets 1 to 2 and so rows 11
    // to 12 and 14 to 15.
    const int32_t partFirst = std::max(a, s1) - s1;
    const int32_t partLast = std::min(b, s2) - s1;
    for (int32_t f = 0; f < aCount; ++f)
      fRanges.push_back(place(r, DestRow + h * f + partFirst, DestRow + h * f + partLast));
  }
}

// With 513 ranges per record, 513 need one record and 514 need two. An empty list still counts as
// one, so callers that want no record test for zero themselves.
int32_t TRangeValuesList::RepeatCountR(int32_t aCount) const {
  return aCount <= 0 ? 1 : (aCount - 1) / MaxRangesPerRecord + 1;
}

int32_t TRangeValuesList::RecordSizeR(int32_t Line, int32_t aCount) const {
  return FOtherDataLen + 2 + kRangeSize * std::min(MaxRangesPerRecord, aCount - Line * MaxRangesPerRecord);
}

// Each record adds 6 bytes: 4 of header and 2 of count. The 514 ranges above give 2 * 6 + 8 * 514
// = 4124, the same as summing the two records with their headers.
int64_t TRangeValuesList::TotalSizeR(int32_t aCount) const {
  return int64_t{RepeatCountR(aCount)} * (FOtherDataLen + 6) + int64_t{kRangeSize} * aCount;
}

// A range that only partly overlaps does not count as inside.
bool TRangeValuesList::Inside(const TExcelRange& R, const TXlsCellRange& Range) {
  return R.R1 >= Range.Top && R.R2 <= Range.Bottom && R.C1 >= Range.Left && R.C2 <= Range.Right;
}

int32_t TRangeValuesList::CountRangeRecords(const TXlsCellRange& Range) const {
  return static_cast<int32_t>(std::count_if(fRanges.begin(), fRanges.end(),
                                            [&](const TExcelRange& r) { return Inside(r, Range); }));
}

namespace {

// The order must match the one Load reads.
void WriteRange(TOle2File& DataStream, const TExcelRange& r) {
  for (uint16_t v : {r.R1, r.R2, r.C1, r.C2}) DataStream.Write16(v);
}

}  // namespace

// Writes the count and ranges only; the caller writes the record header first, with the size from
// RecordSizeR.
void TRangeValuesList::SaveToStreamR(TOle2File& DataStream, int32_t Line) const {
  const int32_t first = Line * MaxRangesPerRecord;
  const int32_t n = std::min(MaxRangesPerRecord, Count() - first);
  DataStream.Write16(static_cast<uint16_t>(n));
  for (int32_t i = first; i < first + n; ++i) WriteRange(DataStream, fRanges[static_cast<std::size_t>(i)]);
}

// aCount must be CountRangeRecords for the same Range, or the count written would not agree with
// the ranges that follow. Matches are numbered in list order on each call, and only those
// belonging to this line are written.
void TRangeValuesList::SaveRangeToStreamR(TOle2File& DataStream, int32_t Line, int32_t aCount,
                                          const TXlsCellRange& Range) const {
  const int32_t first = Line * MaxRangesPerRecord;
  const int32_t n = std::min(MaxRangesPerRecord, aCount - first);
  DataStream.Write16(static_cast<uint16_t>(n));
  int32_t match = 0;
  for (const TExcelRange& r : fRanges) {
    if (!Inside(r, Range)) continue;
    if (match >= first && match < first + n) WriteRange(DataStream, r);
    ++match;
  }
}

// ---- TRangeEntry ------------------------------------------------------------

void TRangeEntry::ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                           const TSheetInfo& SheetInfo) {
  // Edits on another sheet do not move these ranges.
  if (SheetInfo.FormulaSheet != SheetInfo.InsSheet) return;
  RangeValuesList->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount);
}

// Only opens the room; copying is left to derived classes. The axis not being edited gets a count
// of zero.
void TRangeEntry::InsertAndCopyRowsOrCols(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aCount,
                                          const TSheetInfo&, bool UseCols) {
  const int32_t moved = aCount * (LastRow - FirstRow + 1);
  if (UseCols) RangeValuesList->ArrangeInsertRowsAndCols(0, 0, DestRow, moved);
  else RangeValuesList->ArrangeInsertRowsAndCols(DestRow, moved, 0, 0);
}

// A deletion is passed on as an insertion of a negative count.
void TRangeEntry::DeleteRowsOrCols(int32_t aRow, int32_t aCount, const TSheetInfo&, bool UseCols) {
  if (UseCols) RangeValuesList->ArrangeInsertRowsAndCols(0, 0, aRow, -aCount);
  else RangeValuesList->ArrangeInsertRowsAndCols(aRow, -aCount, 0, 0);
}

// ---- TMergedCells -----------------------------------------------------------

TMergedCells::TMergedCells() : TRangeEntry(std::make_unique<TRangeValuesList>(kMergedPerRecord, 0)) {}

std::unique_ptr<TRangeEntry> TMergedCells::DoCopyTo() const {
  auto copy = std::make_unique<TMergedCells>();
  copy->RangeValuesList->CopyFrom(*RangeValuesList);
  return copy;
}

void TMergedCells::LoadFromStream(std::unique_ptr<TBaseRecord> First) {
  // Load appends, so without this a second load would add to the old cells.
  Clear();
  RangeValuesList->Load(*First, 0);
}

void TMergedCells::SaveToStream(TOle2File& DataStream) {
  const int32_t n = RangeValuesList->Count();
  // RepeatCountR gives 1 for an empty list, so without this test a record with no ranges would be
  // written.
  if (n == 0) return;
  for (int32_t line = 0; line < RangeValuesList->RepeatCountR(n); ++line) {
    DataStream.WriteHeader(xlr::MERGECELLS, static_cast<uint16_t>(RangeValuesList->RecordSizeR(line, n)));
    RangeValuesList->SaveToStreamR(DataStream, line);
  }
}

void TMergedCells::SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange) {
  const int32_t n = RangeValuesList->CountRangeRecords(CellRange);
  if (n == 0) return;
  for (int32_t line = 0; line < RangeValuesList->RepeatCountR(n); ++line) {
    DataStream.WriteHeader(xlr::MERGECELLS, static_cast<uint16_t>(RangeValuesList->RecordSizeR(line, n)));
    RangeValuesList->SaveRangeToStreamR(DataStream, line, n, CellRange);
  }
}

// Must agree with what SaveToStream writes, including nothing at all for an empty list.
int64_t TMergedCells::TotalSize() {
  const int32_t n = RangeValuesList->Count();
  return n == 0 ? 0 : RangeValuesList->TotalSizeR(n);
}

int64_t TMergedCells::TotalRangeSize(const TXlsCellRange& CellRange) {
  const int32_t n = RangeValuesList->CountRangeRecords(CellRange);
  return n == 0 ? 0 : RangeValuesList->TotalSizeR(n);
}

// The shift must come first, since CopyRowsExclusive looks for the source where the insertion has
// left it.
void TMergedCells::InsertAndCopyRowsOrCols(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aCount,
                                           const TSheetInfo& SheetInfo, bool UseCols) {
  TRangeEntry::InsertAndCopyRowsOrCols(FirstRow, LastRow, DestRow, aCount, SheetInfo, UseCols);
  RangeValuesList->CopyRowsExclusive(FirstRow, LastRow, DestRow, aCount, UseCols);
}

// The erasing must come first, while the bounds still show which ranges lie in the deleted block.
// Ranges reduced to one cell by its rule are dropped too, as a single cell is no merge.
void TMergedCells::DeleteRowsOrCols(int32_t aRow, int32_t aCount, const TSheetInfo& SheetInfo, bool UseCols) {
  RangeValuesList->DeleteRows(aRow, aCount, false, UseCols);
  TRangeEntry::DeleteRowsOrCols(aRow, aCount, SheetInfo, UseCols);
}

void TMergedCells::MergeCells(int32_t FirstRow, int32_t FirstCol, int32_t LastRow, int32_t LastCol) {
  RangeValuesList->AddNewRange(FirstRow, FirstCol, LastRow, LastCol);
}

// Naming only part of a merged area leaves it merged.
void TMergedCells::UnMergeCells(int32_t FirstRow, int32_t FirstCol, int32_t LastRow, int32_t LastCol) {
  RangeValuesList->RemoveEqual({static_cast<uint16_t>(FirstRow), static_cast<uint16_t>(LastRow),
                                static_cast<uint16_t>(FirstCol), static_cast<uint16_t>(LastCol)});
}

void TMergedCells::PreMerge(int32_t& R1, int32_t& C1, int32_t& R2, int32_t& C2) {
  RangeValuesList->PreAddNewRange(R1, C1, R2, C2);
}

// Bounds are inclusive and the first match in list order wins. CellBounds is left unchanged when
// the result is false.
bool TMergedCells::CheckCell(int32_t aRow, int32_t aCol, TXlsCellRange& CellBounds) const {
  for (int32_t i = 0; i < MergedCount(); ++i) {
    const TExcelRange& r = RangeValuesList->Items(i);
    if (aRow >= r.R1 && aRow <= r.R2 && aCol >= r.C1 && aCol <= r.C2) {
      CellBounds = MergedCell(i);
      return true;
    }
  }
  return false;
}

TXlsCellRange TMergedCells::MergedCell(int32_t i) const {
  const TExcelRange& r = RangeValuesList->Items(i);
  // TXlsCellRange takes the column before the row, unlike the stored range, which keeps both rows
  // first.
  return {r.C1, r.R1, r.C2, r.R2};
}

// ---- TRangeList -------------------------------------------------------------

void TRangeList::CopyFrom(const TRangeList& aList) {
  for (const auto& entry : aList.Entries()) Add(entry->CopyTo());
}

void TRangeList::ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                          const TSheetInfo& SheetInfo) {
  for (const auto& entry : Entries())
    entry->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo);
}

void TRangeList::DeleteRowsOrCols(int32_t aRow, int32_t aCount, const TSheetInfo& SheetInfo, bool UseCols) {
  for (const auto& entry : Entries()) entry->DeleteRowsOrCols(aRow, aCount, SheetInfo, UseCols);
}

void TRangeList::InsertAndCopyRowsOrCols(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aCount,
                                         const TSheetInfo& SheetInfo, bool UseCols) {
  for (const auto& entry : Entries())
    entry->InsertAndCopyRowsOrCols(FirstRow, LastRow, DestRow, aCount, SheetInfo, UseCols);
}

void TRangeList::SaveToStream(TOle2File& DataStream) {
  for (const auto& entry : Entries()) entry->SaveToStream(DataStream);
}

void TRangeList::SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange) {
  for (const auto& entry : Entries()) entry->SaveRangeToStream(DataStream, CellRange);
}

// Each entry computes its own size, so the sum follows SaveToStream, which visits the same
// entries.
int64_t TRangeList::TotalSize() {
  int64_t total = 0;
  for (const auto& entry : Entries()) total += entry->TotalSize();
  return total;
}

int64_t TRangeList::TotalRangeSize(const TXlsCellRange& CellRange) {
  int64_t total = 0;
  for (const auto& entry : Entries()) total += entry->TotalRangeSize(CellRange);
  return total;
}

}  // namespace qm::gridxls
