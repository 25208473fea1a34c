// Record lists: sizes, saving, copying, searching by column, the joining
// walk over a row's cells and the ROW record index.
#include "gridxls/record_lists.h"

#include <algorithm>

#include "gridxls/xls_messages.h"

namespace qm::gridxls {

// ---- TBaseRecordList --------------------------------------------------------

int32_t TBaseRecordList::Add(std::unique_ptr<TBaseRecord> aRecord) {
  // The size is taken first because the move empties aRecord. FTotalSize is raised after AddItem,
  // so it stays right if adding throws. It is kept equal to the summed sizes of the entries, and
  // each change to the list has to adjust it.
  const int64_t size = SizeOf(aRecord.get());
  const int32_t index = AddItem(std::move(aRecord));
  FTotalSize += size;
  return index;
}

void TBaseRecordList::Insert(int32_t Index, std::unique_ptr<TBaseRecord> aRecord) {
  const int64_t size = SizeOf(aRecord.get());
  InsertItem(Index, std::move(aRecord));
  FTotalSize += size;
}

void TBaseRecordList::SetItems(int32_t Index, std::unique_ptr<TBaseRecord> aRecord) {
  // Both sizes are needed before ReplaceItem lets the old record go. Replacing 20 bytes by 12
  // gives a delta of -8.
  const int64_t delta = SizeOf(aRecord.get()) - SizeOf(Item(Index));
  ReplaceItem(Index, std::move(aRecord));
  FTotalSize += delta;
}

void TBaseRecordList::Delete(int32_t Index) {
  // Measured while the record is still in the list; after ExtractItem, Index names the following
  // entry.
  const int64_t size = SizeOf(Item(Index));
  ExtractItem(Index);
  FTotalSize -= size;
}

void TBaseRecordList::SaveToStream(TOle2File& DataStream) {
  for (const auto& record : Entries())
    if (record) record->SaveToStream(DataStream);
}

// Appends to what the list already holds instead of replacing it. Empty entries are copied as
// empty entries, so positions relative to each other are kept.
void TBaseRecordList::CopyFrom(const TBaseRecordList* aBaseRecordList) {
  if (aBaseRecordList == nullptr) return;
  // Copies first, so that copying a list into itself stops at its old end.
  std::vector<std::unique_ptr<TBaseRecord>> copies;
  for (const auto& record : aBaseRecordList->Entries()) copies.push_back(record ? record->CopyTo() : nullptr);
  for (auto& copy : copies) Add(std::move(copy));
}

// ---- TBaseRowColRecordList --------------------------------------------------

namespace {

// Column key of an entry; an empty entry sorts first.
int32_t ColumnKey(const TBaseRecord* aRecord) {
  return aRecord != nullptr ? static_cast<const TBaseRowColRecord*>(aRecord)->Column() : -1;
}

}  // namespace

// A record added at the end may break the column order, so the flag is dropped and the next Find
// sorts again.
int32_t TBaseRowColRecordList::Add(std::unique_ptr<TBaseRowColRecord> aRecord) {
  Sorted = false;
  return TBaseRecordList::Add(std::move(aRecord));
}

// Leaves Sorted as it is, so while it is set the caller must pass a position that keeps the column
// order, such as the Index that Find gives.
void TBaseRowColRecordList::Insert(int32_t Index, std::unique_ptr<TBaseRowColRecord> aRecord) {
  TBaseRecordList::Insert(Index, std::move(aRecord));
}

// The sort is stable: entries with the same column keep their order. Only positions change, so
// FTotalSize is not touched.
void TBaseRowColRecordList::Sort() {
  std::stable_sort(Entries().begin(), Entries().end(),
                   [](const auto& a, const auto& b) { return ColumnKey(a.get()) < ColumnKey(b.get()); });
  Sorted = true;
}

// Binary search by column, sorting first if needed. Index is the place of a match or, without one,
// the place to insert. With columns 2, 5, 9, looking for 5 gives 1 and true; looking for 6 gives 2
// and false. A column beyond the last gives Count(), an empty list 0. Since this may sort, indexes
// obtained earlier can go stale.
bool TBaseRowColRecordList::Find(int32_t aItem, int32_t& Index) {
  if (!Sorted) Sort();
  int32_t lo = 0;
  int32_t hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    const int32_t mid = (lo + hi) / 2;
    const int32_t key = ColumnKey(Item(mid));
    if (key < aItem) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (key == aItem) {
        // With hi already at mid - 1, setting lo to mid ends the loop, so among equal columns the
        // result is whichever entry the halving meets first.
        found = true;
        lo = mid;
      }
    }
  }
  Index = lo;
  return found;
}

void TBaseRowColRecordList::ArrangeCopyRowsAndCols(int32_t RowOffset, int32_t ColOffset) {
  for (int32_t i = 0; i < Count(); ++i)
    if (TBaseRowColRecord* record = Items(i)) record->ArrangeCopyRowsAndCols(RowOffset, ColOffset);
}

void TBaseRowColRecordList::ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos,
                                                     int32_t aColCount, const TSheetInfo& SheetInfo) {
  for (int32_t i = 0; i < Count(); ++i)
    if (TBaseRowColRecord* record = Items(i))
      record->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo);
}

bool TBaseRowColRecordList::InRange(const TBaseRowColRecord& aRecord, const TXlsCellRange& CellRange) const {
  return aRecord.Row() >= CellRange.Top && aRecord.Row() <= CellRange.Bottom && aRecord.Column() >= CellRange.Left &&
         aRecord.Column() <= CellRange.Right;
}

void TBaseRowColRecordList::SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange) {
  for (int32_t i = 0; i < Count(); ++i)
    if (TBaseRowColRecord* record = Items(i); record && InRange(*record, CellRange)) record->SaveToStream(DataStream);
}

// Uses the same InRange test as SaveRangeToStream, so that the size covers the same records that
// are written; change both together.
int64_t TBaseRowColRecordList::TotalRangeSize(const TXlsCellRange& CellRange, bool NeedsRecalc) {
  int64_t total = 0;
  for (int32_t i = 0; i < Count(); ++i)
    if (TBaseRowColRecord* record = Items(i); record && InRange(*record, CellRange))
      total += record->FixTotalSize(NeedsRecalc);
  return total;
}

// ---- TCellRecordList --------------------------------------------------------

void TCellRecordList::SaveToStream(TOle2File& DataStream) { SaveRangeToStream(DataStream, WholeSheetRange); }

// Walks the cells instead of using FTotalSize, because joined cells are written as one record and
// the sum of their separate sizes would not match.
int64_t TCellRecordList::FixTotalSize(bool NeedsRecalc) { return TotalRangeSize(WholeSheetRange, NeedsRecalc); }

void TCellRecordList::SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange) {
  WalkRange(&DataStream, CellRange, false);
}

int64_t TCellRecordList::TotalRangeSize(const TXlsCellRange& CellRange, bool NeedsRecalc) {
  return WalkRange(nullptr, CellRange, NeedsRecalc);
}

// Sizing and saving share this walk so that both split the row into the same records; a null
// DataStream means counting only. Just neighbours in the list can join and nothing is sorted here,
// so the order of the entries decides what is joined. The list must hold no empty entries, since
// they are used without a test.
int64_t TCellRecordList::WalkRange(TOle2File* DataStream, const TXlsCellRange& CellRange, bool NeedsRecalc) {
  if (Count() == 0) return 0;
  // All cells of the list share one row.
  const int32_t row = Items(0)->Row();
  if (row < CellRange.Top || row > CellRange.Bottom) return 0;
  // Gives null behind the last cell, which is how CanJoinNext learns that nothing follows.
  auto next = [&](int32_t i) { return i + 1 < Count() ? Items(i + 1) : nullptr; };
  int64_t total = 0;
  int32_t i = 0;
  while (i < Count()) {
    TCellRecord* first = Items(i);
    if (first->Column() < CellRange.Left || first->Column() > CellRange.Right) {
      ++i;
      continue;
    }
    if (!first->CanJoinNext(next(i), CellRange.Right)) {
      if (DataStream != nullptr) first->SaveToStream(*DataStream);
      total += first->FixTotalSize(NeedsRecalc);
      ++i;
      continue;
    }
    int64_t size = first->TotalSizeFirst();
    // The test above has already joined the first two cells, so the run starts with last at i + 1
    // and grows while last joins its successor. Four joinable cells from i = 0 give last = 3 and
    // the sizes First(0), Mid(1), Mid(2), Last(3); two cells give First and Last with no Mid.
    int32_t last = i + 1;
    for (; last + 1 < Count() && Items(last)->CanJoinNext(Items(last + 1), CellRange.Right); ++last)
      size += Items(last)->TotalSizeMid();
    size += Items(last)->TotalSizeLast();
    total += size;
    if (DataStream != nullptr) {
      // The first cell is given the size of the whole run, which is why the run is measured to its
      // end before anything is written.
      first->SaveFirstMul(*DataStream, static_cast<uint16_t>(size));
      for (int32_t k = i + 1; k < last; ++k) Items(k)->SaveMidMul(*DataStream);
      Items(last)->SaveLastMul(*DataStream);
    }
    i = last + 1;
  }
  return total;
}

// ---- TRowRecordList ---------------------------------------------------------

TRowRecord* TRowRecordList::Items(int32_t Index) const {
  auto* record = static_cast<TRowRecord*>(Item(Index));
  if (record == nullptr) RaiseXls(msg::MissingRowRecord, {int64_t{Index}});
  return record;
}

TRowRecord* TRowRecordList::RowOrNone(int32_t aRow) const {
  return aRow >= 0 && aRow < Count() ? static_cast<TRowRecord*>(Item(aRow)) : nullptr;
}

// Empty entries add nothing to FTotalSize.
void TRowRecordList::PadTo(int32_t aCount) {
  while (Count() < aCount) AddItem(nullptr);
}

// The first record of a row wins: if the row already has one, the new record is dropped. Adding
// row 5 to an empty list makes six empty entries, 0 to 5, and fills the last.
int32_t TRowRecordList::AddRecord(std::unique_ptr<TRowRecord> aRecord) {
  const int32_t row = aRecord->Row();
  PadTo(row + 1);
  if (Item(row) == nullptr) {
    FTotalSize += SizeOf(aRecord.get());
    ReplaceItem(row, std::move(aRecord));
  }
  return row;
}

bool TRowRecordList::HasRow(int32_t Index) const { return RowOrNone(Index) != nullptr; }

// Does nothing for a row that has a record. The range check comes first, as the row number is then
// narrowed to 16 bits.
void TRowRecordList::AddRow(int32_t Index) {
  if (Index < 0 || Index > MaxRow) RaiseXls(msg::InvalidRow, {int64_t{Index}});
  if (!HasRow(Index)) AddRecord(TRowRecord::CreateStandard(static_cast<uint16_t>(Index)));
}

int32_t TRowRecordList::RowHeight(int32_t aRow) const {
  const TRowRecord* record = RowOrNone(aRow);
  return record != nullptr ? record->Height() : 0;
}

void TRowRecordList::SetRowHeight(int32_t aRow, int32_t Height) {
  // Makes sure the record exists, so that Items below does not raise; a row outside the sheet
  // raises InvalidRow here.
  AddRow(aRow);
  TRowRecord* record = Items(aRow);
  record->SetHeight(static_cast<uint16_t>(Height));
  record->ManualHeight();
}

void TRowRecordList::AutoRowHeight(int32_t aRow, bool Value) {
  TRowRecord* record = RowOrNone(aRow);
  // No record is created for the setting: a row without one stays as it is, and IsAutoRowHeight
  // reports it as automatic.
  if (record == nullptr) return;
  if (Value) record->AutoHeight();
  else record->ManualHeight();
}

bool TRowRecordList::IsAutoRowHeight(int32_t aRow) const {
  const TRowRecord* record = RowOrNone(aRow);
  return record == nullptr || record->IsAutoHeight();
}

// Changes the row numbers stored in the records, not their places in the list, so callers must
// insert or extract the matching entries themselves. aFrom is a list index; aCount is negative for
// a deletion.
void TRowRecordList::ShiftRowsFrom(int32_t aFrom, int32_t aRowPos, int32_t aCount, const TSheetInfo& SheetInfo) {
  for (int32_t i = std::max(aFrom, 0); i < Count(); ++i)
    if (TRowRecord* record = RowOrNone(i)) record->ArrangeInsertRowsAndCols(aRowPos, aCount, 0, 0, SheetInfo);
}

void TRowRecordList::DeleteRows(int32_t aRow, int32_t aRowCount, const TSheetInfo& SheetInfo) {
  // Runs from the end so that an extraction does not move entries still to be removed. Rows past
  // the end of the list have no entry and are cut off by the minimum.
  for (int32_t i = std::min(aRow + aRowCount, Count()) - 1; i >= std::max(aRow, 0); --i) {
    FTotalSize -= SizeOf(Item(i));
    ExtractItem(i);
  }
  // The entries behind the deleted block have moved up to aRow but still carry their old numbers.
  // After deleting rows 2 and 3, the record of row 4 sits at index 2 and is shifted by -2.
  ShiftRowsFrom(aRow, aRow, -aRowCount, SheetInfo);
}

void TRowRecordList::InsertAndCopyRows(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aCount,
                                       const TSheetInfo& SheetInfo) {
  const int32_t rowsPerCopy = LastRow - FirstRow + 1;
  // Renumbers the rows from DestRow on before their entries move; the insertions below then push
  // each entry to the index its number already names.
  ShiftRowsFrom(DestRow, DestRow, aCount * rowsPerCopy, SheetInfo);
  int32_t at = DestRow;
  int32_t offset = 0;
  for (int32_t copy = 0; copy < aCount; ++copy) {
    for (int32_t source = FirstRow; source <= LastRow; ++source) {
      std::unique_ptr<TBaseRecord> moved;
      if (const TRowRecord* record = RowOrNone(source + offset)) {
        moved = record->CopyTo();
        auto& row = static_cast<TRowRecord&>(*moved);
        // The copied record may carry a number already shifted above, so the distance is taken
        // from its own row and not from source. Copying rows 2 and 3 once to row 2, the first
        // source says 4 and is moved by -2.
        row.ArrangeCopyRowsAndCols(at - row.Row(), 0);
      }
      // DestRow may lie beyond the end of the list, so it is filled up to the insertion point
      // first. A source row without a record still inserts an empty entry, or the rows below would
      // end up at wrong indexes.
      PadTo(at);
      const int64_t size = SizeOf(moved.get());
      InsertItem(at, std::move(moved));
      FTotalSize += size;
      ++at;
      // Each insertion has pushed the source rows down by one.
      if (FirstRow >= DestRow) ++offset;
    }
  }
}

void TRowRecordList::CalcGuts(TGutsRecord& Guts) const {
  int32_t deepest = 0;
  // The low three bits of a row's options are its outline level, 0 to 7; with no grouped rows the
  // result is 0.
  for (const auto& record : Entries())
    if (record) deepest = std::max(deepest, static_cast<const TRowRecord&>(*record).Options() & 7);
  Guts.SetRowLevel(deepest);
}

int64_t TRowRecordList::TotalRangeSize(const TXlsCellRange& CellRange, bool NeedsRecalc) {
  int64_t total = 0;
  // Index and row number are the same, so the range limits serve as loop bounds; its columns play
  // no part.
  for (int32_t row = std::max(CellRange.Top, 0); row <= CellRange.Bottom && row < Count(); ++row)
    if (TRowRecord* record = RowOrNone(row)) total += record->FixTotalSize(NeedsRecalc);
  return total;
}

// ---- TBoundSheetRecordList --------------------------------------------------

void TBoundSheetRecordList::SetSheetName(int32_t Index, std::u16string_view Value) {
  TBoundSheetRecord* record = Items(Index);
  // A new name can change the record's length, so the list's total is corrected by the difference.
  const int64_t before = record->TotalSize();
  record->SetSheetName(Value);
  FTotalSize += record->TotalSize() - before;
}

TXlsSheetVisible TBoundSheetRecordList::SheetVisible(int32_t Index) const {
  // The low two bits hold the state; 0 and the unassigned value 3 both read as visible.
  switch (Items(Index)->OptionFlags() & 3) {
    case 1: return TXlsSheetVisible::sv_Hidden;
    case 2: return TXlsSheetVisible::sv_VeryHidden;
    default: return TXlsSheetVisible::sv_Visible;
  }
}

void TBoundSheetRecordList::SetSheetVisible(int32_t Index, TXlsSheetVisible Value) {
  TBoundSheetRecord* record = Items(Index);
  const uint16_t bits = Value == TXlsSheetVisible::sv_Hidden ? 1 : Value == TXlsSheetVisible::sv_VeryHidden ? 2 : 0;
  // Just the two state bits are replaced: flags 0x0101 set to very hidden become 0x0102.
  record->SetOptionFlags(static_cast<uint16_t>((record->OptionFlags() & ~3) | bits));
}

}  // namespace qm::gridxls
