// Manual page breaks of a worksheet: horizontal breaks (before a row) from
// HPAGEBREAKS records and vertical breaks (before a column) from
// VPAGEBREAKS records. Each kind lives in a list sorted by its key, one
// break per row or column, written back as one record.
//
// The two kinds are twins: TPageBreakList is written once over a traits
// type that names the key, the span a new break covers and the limits.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "gridxls/base_record.h"
#include "gridxls/xls_messages.h"
#include "gridxls/xls_types.h"

namespace qm::gridxls {

namespace xlr {
inline constexpr uint16_t VPAGEBREAKS = 0x001A;
inline constexpr uint16_t HPAGEBREAKS = 0x001B;
}  // namespace xlr

// One HPAGEBREAKS entry: a break before Row, spanning columns Col1..Col2.
struct THBreakData {
  uint16_t Row = 0;
  uint16_t Col1 = 0;
  uint16_t Col2 = 0;
};

// One VPAGEBREAKS entry: a break before Col, spanning rows Row1..Row2.
struct TVBreakData {
  uint16_t Col = 0;
  uint16_t Row1 = 0;
  uint16_t Row2 = 0;
};

inline constexpr int32_t BreakDataSize = 6;

// HPAGEBREAKS and VPAGEBREAKS: a 16-bit count, then the 6-byte entries.
// The count is checked against the data, so a damaged record gives fewer
// entries rather than reads past its end.
template <class TData>
class TPageBreakRecord final : public TRecordKind<TPageBreakRecord<TData>, TBaseRecord> {
 public:
  using TRecordKind<TPageBreakRecord<TData>, TBaseRecord>::TRecordKind;
  // Entries present in the data, at most the stored count.
  int32_t Count() const;
  TData BreakData(int32_t Index) const;
};

using THPageBreakRecord = TPageBreakRecord<THBreakData>;
using TVPageBreakRecord = TPageBreakRecord<TVBreakData>;

struct THBreakTraits {
  using TData = THBreakData;
  static constexpr uint16_t RecordId = xlr::HPAGEBREAKS;
  static constexpr int32_t MaxKey = 65535;
  static constexpr std::u16string_view InvalidKey = msg::InvalidRow;
  static uint16_t Key(const TData& d) { return d.Row; }
  static void SetKey(TData& d, uint16_t k) { d.Row = k; }
  static TData NewBreak(uint16_t k) { return {k, 0, 255}; }
  static int32_t RangeFirst(const TXlsCellRange& r) { return r.Top; }
  static int32_t RangeLast(const TXlsCellRange& r) { return r.Bottom; }
};

struct TVBreakTraits {
  using TData = TVBreakData;
  static constexpr uint16_t RecordId = xlr::VPAGEBREAKS;
  static constexpr int32_t MaxKey = 255;
  static constexpr std::u16string_view InvalidKey = msg::InvalidColumn;
  static uint16_t Key(const TData& d) { return d.Col; }
  static void SetKey(TData& d, uint16_t k) { d.Col = k; }
  static TData NewBreak(uint16_t k) { return {k, 0, 65535}; }
  static int32_t RangeFirst(const TXlsCellRange& r) { return r.Left; }
  static int32_t RangeLast(const TXlsCellRange& r) { return r.Right; }
};

// A list already holding more than this many breaks takes no new one.
inline constexpr int32_t MaxPageBreaksBeforeAdd = 1025;

template <class TTraits>
class TPageBreakList {
 public:
  using TData = typename TTraits::TData;

  int32_t Count() const { return static_cast<int32_t>(FBreaks.size()); }
  // The break at Index in key order.
  const TData& BreakData(int32_t Index);

  // A break before aKey; one already there stays as it is. A key outside
  // the sheet raises "Invalid Row" ("Invalid Column"). A list holding
  // more than 1025 breaks raises "Too many manual Page breaks for this
  // sheet" and stays unchanged.
  void AddBreak(int32_t aKey);
  void DeleteBreak(int32_t aKey);
  bool HasPageBreak(int32_t aKey);
  // Loading: takes the record's entries; of two with the same key the
  // first wins. The record is freed.
  void AddRecord(std::unique_ptr<TPageBreakRecord<TData>> aRecord);
  // Appends the other list's breaks (nothing for none).
  void CopyFrom(const TPageBreakList* aBreakList);
  void Clear() { FBreaks.clear(); }

  // Follows aCount rows (columns) inserted at DestKey. A break pushed past
  // the last row (column) raises "Too many entries for this kind of record";
  // breaks moved before it keep their new place.
  void InsertKeys(int32_t DestKey, int32_t aCount);
  // Follows rows (columns) DestKey..DestKey + aCount - 1 deleted: their
  // breaks go, later ones move back.
  void DeleteKeys(int32_t DestKey, int32_t aCount);

  // The record that holds every break, or none when there is no break.
  std::unique_ptr<TBaseRecord> CreateRecord();
  // The same for the breaks whose keys lie inside the range.
  std::unique_ptr<TBaseRecord> CreateRangeRecord(const TXlsCellRange& CellRange);
  void SaveToStream(TOle2File& DataStream);
  void SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange);
  int64_t TotalSize();
  int64_t TotalRangeSize(const TXlsCellRange& CellRange);

  bool Sorted = true;

 private:
  void Sort();
  // Binary search on the key: true with the position, or false with the
  // position where it would be inserted.
  bool Find(int32_t aKey, int32_t& Index);
  // The breaks [First, Last) whose keys lie inside the range.
  void RangeBounds(const TXlsCellRange& CellRange, int32_t& First, int32_t& Last);
  std::unique_ptr<TBaseRecord> MakeRecord(int32_t First, int32_t Last) const;

  std::vector<TData> FBreaks;
};

class THPageBreakList : public TPageBreakList<THBreakTraits> {
 public:
  void InsertRows(int32_t DestRow, int32_t aCount) { InsertKeys(DestRow, aCount); }
  void DeleteRows(int32_t DestRow, int32_t aCount) { DeleteKeys(DestRow, aCount); }
};

class TVPageBreakList : public TPageBreakList<TVBreakTraits> {
 public:
  void InsertCols(int32_t DestCol, int32_t aCount) { InsertKeys(DestCol, aCount); }
  void DeleteCols(int32_t DestCol, int32_t aCount) { DeleteKeys(DestCol, aCount); }
};

}  // namespace qm::gridxls
