// Column formats: loading COLINFO records, runs of equal columns on
// saving, and column inserts.
#include "gridxls/col_info.h"

#include <algorithm>

#include "gridxls/biff_fields.h"
#include "gridxls/ole2_file.h"
#include "gridxls/rowcol_records.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Keeps column formats as one entry per column and writes them back as COLINFO records that each
// cover a run of equal neighbours. Loading splits every record into single columns, and later
// inserts, deletes and copies work on those entries. Searching, writing and moving depend on
// ascending column order: Add clears the Sorted flag, and the methods that need the order sort
// first when it is clear. Sizes and bytes come from the same walk, so a size asked for beforehand
// matches what is written.
constexpr int32_t kColInfoDataSize = 12;
constexpr int32_t kColInfoMinSize = 10;
constexpr int32_t kLastWrittenColumn = 256;

}  // namespace

TColInfoRecord::TColInfoRecord(uint16_t aId, std::vector<uint8_t> aData) : TRecordKind(aId, std::move(aData)) {
  // Checked once here so that D can read the first five words without testing the length again.
  if (DataSize() < kColInfoMinSize) RaiseXls(msg::InvalidRecordId, {int64_t{Id()}});
}

TColInfoDat TColInfoRecord::D() const {
  TColInfoDat d;
  d.FirstColumn = GetWord(Data(), 0);
  d.LastColumn = GetWord(Data(), 2);
  d.Width = GetWord(Data(), 4);
  d.XF = GetWord(Data(), 6);
  d.Options = GetWord(Data(), 8);
  // Records of 10 or 11 bytes are accepted, and their missing last word reads as 0.
  d.Reserved = DataSize() >= kColInfoDataSize ? GetWord(Data(), 10) : 0;
  return d;
}

bool TColInfo::IsEqual(const TColInfo& aColInfo) const {
  // The outline level sits in Options, so columns of different levels do not share a record.
  return Width == aColInfo.Width && XF == aColInfo.XF && Options == aColInfo.Options;
}

void TColInfo::SetColOutlineLevel(int32_t Level) {
  // Only bits 8-10 change: level 2 on 0x1102 gives 0x1202. A level above 7 loses its higher bits,
  // so 9 is stored as 1.
  Options = static_cast<uint16_t>((Options & ~0x0700) | ((Level & 7) << 8));
}

int32_t TColInfoList::Add(std::unique_ptr<TColInfo> aRecord) {
  Sorted = false;
  return AddItem(std::move(aRecord));
}

// Leaves Sorted as it is, so Index must be the position Find gave for that column.
void TColInfoList::Insert(int32_t Index, std::unique_ptr<TColInfo> aRecord) { InsertItem(Index, std::move(aRecord)); }

void TColInfoList::Sort() {
  std::stable_sort(Entries().begin(), Entries().end(),
                   [](const auto& a, const auto& b) { return a->Column < b->Column; });
  Sorted = true;
}

bool TColInfoList::Find(int32_t aItem, int32_t& Index) {
  if (!Sorted) Sort();
  // With entries for columns 2 and 5, looking for 3 gives false and Index 1, and looking for 9
  // gives false and Index 2, the end of the list.
  const auto at = std::lower_bound(Entries().begin(), Entries().end(), aItem,
                                   [](const auto& entry, int32_t column) { return entry->Column < column; });
  Index = static_cast<int32_t>(at - Entries().begin());
  return at != Entries().end() && (*at)->Column == aItem;
}

void TColInfoList::AddRecord(std::unique_ptr<TColInfoRecord> R) {
  const TColInfoDat d = R->D();
  // A damaged record cannot make more columns than a sheet has.
  const int32_t last = std::min<int32_t>(d.LastColumn, MaxCol);
  for (int32_t column = d.FirstColumn; column <= last; ++column) {
    int32_t index = 0;
    // Where records overlap, the column keeps the entry that came first.
    if (Find(column, index)) continue;
    Insert(index, std::make_unique<TColInfo>(static_cast<uint16_t>(column), d.Width, d.XF, d.Options));
  }
}

void TColInfoList::CopyFrom(const TColInfoList& aColInfoList) {
  Clear();
  for (const auto& entry : aColInfoList.Entries()) Add(std::make_unique<TColInfo>(*entry));
}

// Needs sorted entries. Equal columns 2, 3, 4 and 6 give two records, 2..4 and 6..6, because a gap
// ends a run. An empty list arrives with Last at -1 and gives 0.
int64_t TColInfoList::WalkRuns(TOle2File* DataStream, int32_t First, int32_t Last) {
  int64_t total = 0;
  int32_t i = First;
  while (i <= Last) {
    const TColInfo& first = *Item(i);
    // Inserts can push entries past the sheet; in sorted order the ones behind lie past it too, so
    // the walk can end.
    if (first.Column > MaxCol) break;
    int32_t end = i;
    while (end + 1 <= Last && Item(end + 1)->IsEqual(first) && Item(end + 1)->Column == Item(end)->Column + 1) ++end;
    if (DataStream != nullptr) {
      DataStream->WriteHeader(xlr::COLINFO, kColInfoDataSize);
      DataStream->Write16(first.Column);
      DataStream->Write16(static_cast<uint16_t>(std::min<int32_t>(Item(end)->Column, kLastWrittenColumn)));
      DataStream->Write16(first.Width);
      DataStream->Write16(first.XF);
      DataStream->Write16(first.Options);
      DataStream->Write16(0);
    }
    total += RecordHeaderSize + kColInfoDataSize;
    i = end + 1;
  }
  return total;
}

void TColInfoList::SaveToStream(TOle2File& DataStream) {
  if (!Sorted) Sort();
  WalkRuns(&DataStream, 0, Count() - 1);
}

int64_t TColInfoList::TotalSize() {
  if (!Sorted) Sort();
  return WalkRuns(nullptr, 0, Count() - 1);
}

namespace {

// The entries of columns Left..Right of a sorted list, as First..Last.
template <class TList>
bool RangeOf(TList& list, const TXlsCellRange& CellRange, int32_t& First, int32_t& Last) {
  // Only the positions matter, not whether the columns have entries. For entries at 1, 4 and 7 and
  // the range 2..5, First is 1, the search for 6 gives 2, and Last becomes 1.
  list.Find(CellRange.Left, First);
  int32_t after = 0;
  list.Find(CellRange.Right + 1, after);
  Last = after - 1;
  return First <= Last;
}

}  // namespace

void TColInfoList::SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange) {
  int32_t first = 0;
  int32_t last = 0;
  if (RangeOf(*this, CellRange, first, last)) WalkRuns(&DataStream, first, last);
}

int64_t TColInfoList::TotalRangeSize(const TXlsCellRange& CellRange) {
  int32_t first = 0;
  int32_t last = 0;
  return RangeOf(*this, CellRange, first, last) ? WalkRuns(nullptr, first, last) : 0;
}

void TColInfoList::CalcGuts(TGutsRecord& Guts) const {
  int32_t deepest = 0;
  for (const auto& entry : Entries()) deepest = std::max(deepest, entry->GetColOutlineLevel());
  Guts.SetColLevel(deepest);
}

void TColInfoList::ArrangeInsertCols(int32_t DestCol, int32_t aColCount, const TSheetInfo& SheetInfo) {
  if (SheetInfo.FormulaSheet != SheetInfo.InsSheet) return;
  if (!Sorted) Sort();
  for (int32_t i = Count() - 1; i >= 0 && Item(i)->Column >= DestCol; --i)
    Item(i)->Column = static_cast<uint16_t>(std::min<int32_t>(Item(i)->Column + aColCount, UINT16_MAX));
}

void TColInfoList::DeleteCols(int32_t aCol, int32_t aCount) {
  if (!Sorted) Sort();
  // Going from the right keeps the positions still to visit valid after a Delete. Deleting columns
  // 3 and 4 from 2, 3, 5 turns 5 into 3, drops the old 3 and stops at 2.
  for (int32_t i = Count() - 1; i >= 0 && Item(i)->Column >= aCol; --i) {
    if (Item(i)->Column < aCol + aCount) Delete(i);
    else Item(i)->Column = static_cast<uint16_t>(Item(i)->Column - aCount);
  }
}

void TColInfoList::CopyCols(int32_t FirstCol, int32_t LastCol, int32_t DestCol, int32_t aColCount,
                            const TSheetInfo&) {
  const int32_t width = LastCol - FirstCol + 1;
  for (int32_t k = 0; k < aColCount; ++k) {
    if (!Sorted) Sort();
    for (int32_t i = 0; i < Count(); ++i) {
      const TColInfo& entry = *Item(i);
      if (entry.Column < FirstCol) continue;
      if (entry.Column > LastCol) break;
      // Copying columns 2..3 twice to column 10 sends column 3 to 11 and then to 13.
      const int32_t target = entry.Column + DestCol + width * k - FirstCol;
      if (target < 0 || target > kLastWrittenColumn || target == entry.Column) continue;
      auto copy = std::make_unique<TColInfo>(static_cast<uint16_t>(target), entry.Width, entry.XF, entry.Options);
      int32_t at = 0;
      if (Find(target, at)) {
        ReplaceItem(at, std::move(copy));
      } else {
        Insert(at, std::move(copy));
        // An insert at or before the current position pushes the current entry one place on; the
        // extra step avoids visiting it twice.
        if (at <= i) ++i;
      }
    }
  }
}

}  // namespace qm::gridxls
