// A worksheet's manual page breaks, edited in its HPAGEBREAKS and
// VPAGEBREAKS records.
#include "gridxls/page_breaks_sheet.h"

#include <type_traits>

namespace qm::gridxls {

namespace {

// Maps a list type to the id of the records it is stored in; a list type other than
// THPageBreakList gets VPAGEBREAKS.
template <class TList>
constexpr uint16_t RecordIdOf() {
  return std::is_same_v<TList, THPageBreakList> ? xlr::HPAGEBREAKS : xlr::VPAGEBREAKS;
}

}  // namespace

// Builds a fresh list from the sheet's records, so edits to it reach the sheet only through Write.
template <class TList>
TList TSheetPageBreaks::Read() {
  using TRecord = TPageBreakRecord<typename TList::TData>;
  TList breaks;
  const TBaseRecordList& list = FSheet.FMiscRecords1;
  for (int32_t i = 0; i < list.Count(); ++i)
    if (const TBaseRecord* record = list.Items(i); record != nullptr && record->Id() == RecordIdOf<TList>()) {
      // The bytes are copied because AddRecord takes ownership of the record it is given, while
      // the sheet keeps its own.
      const auto data = record->Data();
      breaks.AddRecord(std::make_unique<TRecord>(record->Id(), std::vector<uint8_t>(data.begin(), data.end())));
    }
  return breaks;
}

template <class TList>
void TSheetPageBreaks::Write(TList& Breaks) {
  TBaseRecordList& list = FSheet.FMiscRecords1;
  int32_t at = -1;
  // Going backwards keeps the indexes still to be visited valid after a Delete. With records at 3
  // and 7, 7 goes first, then 3, and at ends as 3, the lowest one.
  for (int32_t i = list.Count() - 1; i >= 0; --i)
    if (const TBaseRecord* record = list.Items(i); record != nullptr && record->Id() == RecordIdOf<TList>()) {
      list.Delete(i);
      at = i;
    }
  if (std::unique_ptr<TBaseRecord> record = Breaks.CreateRecord()) list.Insert(at >= 0 ? at : list.Count(), std::move(record));
}

// When AddBreak raises, Write is not reached and the sheet's records stay as they were.
void TSheetPageBreaks::InsertHPageBreak(int32_t aRow) {
  auto breaks = Read<THPageBreakList>();
  breaks.AddBreak(aRow);
  Write(breaks);
}

void TSheetPageBreaks::DeleteHPageBreak(int32_t aRow) {
  auto breaks = Read<THPageBreakList>();
  // Without such a break the records are left untouched, not even merged into one.
  if (!breaks.HasPageBreak(aRow)) return;
  breaks.DeleteBreak(aRow);
  Write(breaks);
}

bool TSheetPageBreaks::HasHPageBreak(int32_t Row) { return Read<THPageBreakList>().HasPageBreak(Row); }

void TSheetPageBreaks::InsertVPageBreak(int32_t aCol) {
  auto breaks = Read<TVPageBreakList>();
  breaks.AddBreak(aCol);
  Write(breaks);
}

void TSheetPageBreaks::DeleteVPageBreak(int32_t aCol) {
  auto breaks = Read<TVPageBreakList>();
  if (!breaks.HasPageBreak(aCol)) return;
  breaks.DeleteBreak(aCol);
  Write(breaks);
}

bool TSheetPageBreaks::HasVPageBreak(int32_t Col) { return Read<TVPageBreakList>().HasPageBreak(Col); }

// Reads, moves and writes back one kind; an exception from InsertKeys leaves the sheet unchanged.
template <class TList>
void TSheetPageBreaks::MoveKeys(int32_t Key, int32_t Count, bool Insert) {
  auto breaks = Read<TList>();
  if (Insert) breaks.InsertKeys(Key, Count);
  else breaks.DeleteKeys(Key, Count);
  Write(breaks);
}

// Rows move only the horizontal breaks; the row spans stored in vertical breaks stay as they are.
void TSheetPageBreaks::InsertRows(int32_t aRow, int32_t aCount) { MoveKeys<THPageBreakList>(aRow, aCount, true); }
void TSheetPageBreaks::DeleteRows(int32_t aRow, int32_t aCount) { MoveKeys<THPageBreakList>(aRow, aCount, false); }
void TSheetPageBreaks::InsertCols(int32_t aCol, int32_t aCount) { MoveKeys<TVPageBreakList>(aCol, aCount, true); }
void TSheetPageBreaks::DeleteCols(int32_t aCol, int32_t aCount) { MoveKeys<TVPageBreakList>(aCol, aCount, false); }

}  // namespace qm::gridxls
