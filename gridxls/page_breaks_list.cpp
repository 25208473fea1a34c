// Manual page breaks: the HPAGEBREAKS and VPAGEBREAKS records and the two
// sorted break lists built from them.
#include "gridxls/page_breaks_list.h"

#include "gridxls/biff_fields.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// A record starts with one word holding the number of entries; the entries follow it directly.
constexpr int32_t kCountSize = 2;

// The three words of an entry, in file order.
void ReadEntry(std::span<const uint8_t> Data, int32_t Pos, THBreakData& d) {
  d = {GetWord(Data, Pos), GetWord(Data, Pos + 2), GetWord(Data, Pos + 4)};
}
void ReadEntry(std::span<const uint8_t> Data, int32_t Pos, TVBreakData& d) {
  d = {GetWord(Data, Pos), GetWord(Data, Pos + 2), GetWord(Data, Pos + 4)};
}
// Must keep the word order of ReadEntry, or saved breaks would load with their fields swapped. The
// overloads let the templates below serve both kinds of break.
void WriteEntry(std::span<uint8_t> Data, int32_t Pos, const THBreakData& d) {
  SetWord(Data, Pos, d.Row);
  SetWord(Data, Pos + 2, d.Col1);
  SetWord(Data, Pos + 4, d.Col2);
}
void WriteEntry(std::span<uint8_t> Data, int32_t Pos, const TVBreakData& d) {
  SetWord(Data, Pos, d.Col);
  SetWord(Data, Pos + 2, d.Row1);
  SetWord(Data, Pos + 4, d.Row2);
}

}  // namespace

// ---- TPageBreakRecord -------------------------------------------------------

template <class TData>
int32_t TPageBreakRecord<TData>::Count() const {
  // The stated count is capped by the entries that fit in the data. A record of 14 bytes that
  // claims 5 entries of three words has room for (14 - 2) / 6 = 2, so 2 is returned. Data too
  // short for the count word gives 0.
  const auto data = this->Data();
  if (data.size() < kCountSize) return 0;
  const int32_t present = static_cast<int32_t>((data.size() - kCountSize) / BreakDataSize);
  return std::min<int32_t>(GetWord(data, 0), present);
}

// Index is not checked here; callers must keep it from 0 to Count() - 1.
template <class TData>
TData TPageBreakRecord<TData>::BreakData(int32_t Index) const {
  TData d;
  ReadEntry(this->Data(), kCountSize + Index * BreakDataSize, d);
  return d;
}

// The member templates are defined in this source file, so both kinds have to be instantiated here
// for other files to link.
template class TPageBreakRecord<THBreakData>;
template class TPageBreakRecord<TVBreakData>;

// ---- TPageBreakList ---------------------------------------------------------

template <class TTraits>
const typename TTraits::TData& TPageBreakList<TTraits>::BreakData(int32_t Index) {
  // Index counts in key order, so the list is sorted before it is used. The returned reference
  // does not survive a later insertion or deletion.
  Sort();
  if (Index < 0 || Index >= Count()) RaiseXls(msg::ListIndexOutOfBounds, {int64_t{Index}});
  return FBreaks[static_cast<size_t>(Index)];
}

template <class TTraits>
void TPageBreakList<TTraits>::Sort() {
  // Adding at the index given by Find keeps the order, and so do key shifts and deletions, so the
  // flag is cleared only by CopyFrom.
  if (Sorted) return;
  std::stable_sort(FBreaks.begin(), FBreaks.end(),
                   [](const TData& a, const TData& b) { return TTraits::Key(a) < TTraits::Key(b); });
  Sorted = true;
}

// Index is set even when the key is absent: it is the first entry with a key not below aKey, and
// so the place to insert it. With keys 3, 7 and 9, looking for 8 gives false and index 2.
template <class TTraits>
bool TPageBreakList<TTraits>::Find(int32_t aKey, int32_t& Index) {
  Sort();
  const auto at = std::lower_bound(FBreaks.begin(), FBreaks.end(), aKey,
                                   [](const TData& d, int32_t k) { return TTraits::Key(d) < k; });
  Index = static_cast<int32_t>(at - FBreaks.begin());
  return at != FBreaks.end() && TTraits::Key(*at) == aKey;
}

template <class TTraits>
void TPageBreakList<TTraits>::AddBreak(int32_t aKey) {
  // The limit is checked first, so that a full list refuses even a break
  // it already holds.
  if (Count() > MaxPageBreaksBeforeAdd) RaiseXls(msg::TooManyPageBreaks);
  // The range is checked before the key is narrowed to 16 bits for the new break.
  if (aKey < 0 || aKey > TTraits::MaxKey) RaiseXls(TTraits::InvalidKey, {int64_t{aKey}});
  int32_t index = 0;
  if (Find(aKey, index)) return;
  FBreaks.insert(FBreaks.begin() + index, TTraits::NewBreak(static_cast<uint16_t>(aKey)));
}

template <class TTraits>
void TPageBreakList<TTraits>::DeleteBreak(int32_t aKey) {
  int32_t index = 0;
  if (Find(aKey, index)) FBreaks.erase(FBreaks.begin() + index);
}

template <class TTraits>
bool TPageBreakList<TTraits>::HasPageBreak(int32_t aKey) {
  int32_t index = 0;
  return Find(aKey, index);
}

// Takes ownership of the record and reads it out; it is gone on return. When a key is already
// listed, the existing break stays and the record's entry is skipped.
template <class TTraits>
void TPageBreakList<TTraits>::AddRecord(std::unique_ptr<TPageBreakRecord<TData>> aRecord) {
  for (int32_t i = 0; i < aRecord->Count(); ++i) {
    const TData d = aRecord->BreakData(i);
    int32_t index = 0;
    if (!Find(TTraits::Key(d), index)) FBreaks.insert(FBreaks.begin() + index, d);
  }
}

template <class TTraits>
void TPageBreakList<TTraits>::CopyFrom(const TPageBreakList* aBreakList) {
  if (aBreakList == nullptr) return;
  // Copied first because aBreakList may be this list, and a vector cannot insert a range of its
  // own elements.
  const std::vector<TData> others = aBreakList->FBreaks;
  FBreaks.insert(FBreaks.end(), others.begin(), others.end());
  Sorted = false;
}

// Moves breaks at or after DestKey up by aCount. With keys 3, 7 and 9, InsertKeys(7, 2) gives 3, 9
// and 11. A key that would pass MaxKey raises instead of wrapping in 16 bits.
template <class TTraits>
void TPageBreakList<TTraits>::InsertKeys(int32_t DestKey, int32_t aCount) {
  Sort();
  for (TData& d : FBreaks) {
    if (TTraits::Key(d) < DestKey) continue;
    const int32_t moved = TTraits::Key(d) + aCount;
    if (moved > TTraits::MaxKey) RaiseXls(msg::TooManyEntries, {int64_t{moved}, int64_t{TTraits::MaxKey}});
    TTraits::SetKey(d, static_cast<uint16_t>(moved));
  }
}

template <class TTraits>
void TPageBreakList<TTraits>::DeleteKeys(int32_t DestKey, int32_t aCount) {
  Sort();
  // Runs from the end, so that an erase moves only entries already handled, and stops at the first
  // key below DestKey.
  for (int32_t i = Count() - 1; i >= 0 && TTraits::Key(FBreaks[static_cast<size_t>(i)]) >= DestKey; --i) {
    TData& d = FBreaks[static_cast<size_t>(i)];
    // Breaks inside the deleted span go, later ones move down. With keys 3, 7 and 9, DeleteKeys(7,
    // 2) turns 9 into 7 and erases the old 7, leaving 3 and 7.
    if (TTraits::Key(d) < DestKey + aCount) FBreaks.erase(FBreaks.begin() + i);
    else TTraits::SetKey(d, static_cast<uint16_t>(TTraits::Key(d) - aCount));
  }
}

// Gives a half-open span of indexes: First is included, Last is not, although the range's last key
// is. With keys 3, 7 and 9, a range of 4 to 9 gives 1 and 3; equal bounds mean no breaks.
template <class TTraits>
void TPageBreakList<TTraits>::RangeBounds(const TXlsCellRange& CellRange, int32_t& First, int32_t& Last) {
  Sort();
  Find(TTraits::RangeFirst(CellRange), First);
  Last = First;
  while (Last < Count() && TTraits::Key(FBreaks[static_cast<size_t>(Last)]) <= TTraits::RangeLast(CellRange)) ++Last;
}

// Being const it cannot sort, so callers must sort before they work out the bounds. An empty span
// gives null rather than a record with a count of zero.
template <class TTraits>
std::unique_ptr<TBaseRecord> TPageBreakList<TTraits>::MakeRecord(int32_t First, int32_t Last) const {
  const int32_t n = Last - First;
  if (n <= 0) return nullptr;
  std::vector<uint8_t> data(static_cast<size_t>(kCountSize + n * BreakDataSize));
  SetWord(data, 0, n);
  for (int32_t i = 0; i < n; ++i)
    WriteEntry(data, kCountSize + i * BreakDataSize, FBreaks[static_cast<size_t>(First + i)]);
  return std::make_unique<TPageBreakRecord<TData>>(TTraits::RecordId, std::move(data));
}

template <class TTraits>
std::unique_ptr<TBaseRecord> TPageBreakList<TTraits>::CreateRecord() {
  Sort();
  return MakeRecord(0, Count());
}

template <class TTraits>
std::unique_ptr<TBaseRecord> TPageBreakList<TTraits>::CreateRangeRecord(const TXlsCellRange& CellRange) {
  int32_t first = 0, last = 0;
  RangeBounds(CellRange, first, last);
  return MakeRecord(first, last);
}

template <class TTraits>
void TPageBreakList<TTraits>::SaveToStream(TOle2File& DataStream) {
  if (std::unique_ptr<TBaseRecord> record = CreateRecord()) record->SaveToStream(DataStream);
}

template <class TTraits>
void TPageBreakList<TTraits>::SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange) {
  if (std::unique_ptr<TBaseRecord> record = CreateRangeRecord(CellRange)) record->SaveToStream(DataStream);
}

// Has to agree with what SaveToStream writes: nothing for an empty list, otherwise the header, the
// count word and the entries. TotalRangeSize does the same for a range.
template <class TTraits>
int64_t TPageBreakList<TTraits>::TotalSize() {
  return FBreaks.empty() ? 0 : int64_t{BreakDataSize} * Count() + RecordHeaderSize + kCountSize;
}

template <class TTraits>
int64_t TPageBreakList<TTraits>::TotalRangeSize(const TXlsCellRange& CellRange) {
  int32_t first = 0, last = 0;
  RangeBounds(CellRange, first, last);
  return last == first ? 0 : int64_t{BreakDataSize} * (last - first) + RecordHeaderSize + kCountSize;
}

template class TPageBreakList<THBreakTraits>;
template class TPageBreakList<TVBreakTraits>;

}  // namespace qm::gridxls
