// Lists of cell rectangles carried by sheet records, and the merged cells
// of a sheet.
//   TRangeValuesList  the rectangles of one entry: loaded from a record,
//                     moved and copied with rows and columns, and cut into
//                     records of at most MaxRangesPerRecord rectangles;
//   TRangeEntry       one entry of a sheet's range list (merged cells,
//                     conditional formats);
//   TMergedCells      a MERGEDCELLS entry: merge, unmerge and lookup;
//   TRangeList        the owning list of a sheet's entries.
// UseCols picks the axis of a row-or-column operation: columns (C1, C2,
// up to 255) when true, rows (R1, R2, up to 65535) when false.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gridxls/base_list.h"
#include "gridxls/base_record.h"
#include "gridxls/sheet_info.h"
#include "gridxls/xls_types.h"

namespace qm::gridxls {

// First and last row, first and last column, as stored in the records.
struct TExcelRange {
  uint16_t R1 = 0;
  uint16_t R2 = 0;
  uint16_t C1 = 0;
  uint16_t C2 = 0;
  bool operator==(const TExcelRange&) const = default;
};

class TRangeValuesList {
 public:
  TRangeValuesList(int32_t aMaxRangesPerRecord, uint16_t aOtherDataLen)
      : FOtherDataLen(aOtherDataLen), MaxRangesPerRecord(aMaxRangesPerRecord) {}

  int32_t Count() const { return static_cast<int32_t>(fRanges.size()); }
  const TExcelRange& Items(int32_t Index) const;
  void Clear() { fRanges.clear(); }

  // Reads a 16-bit count at data position aPos and that many rectangles,
  // following CONTINUE records.
  void Load(const TBaseRecord& aRecord, int32_t aPos);
  void CopyFrom(const TRangeValuesList& RVL);
  // Appends a rectangle that lies in the sheet and is more than one cell;
  // anything else is ignored.
  void AddNewRange(int32_t FirstRow, int32_t FirstCol, int32_t LastRow, int32_t LastCol);
  // Grows a valid rectangle over every rectangle it meets, which are
  // removed.
  void PreAddNewRange(int32_t& R1, int32_t& C1, int32_t& R2, int32_t& C2);
  void RemoveEqual(const TExcelRange& aRange);

  void ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount);
  void DeleteRows(int32_t aRow, int32_t aCount, bool Allow1Cell, bool UseCols);
  // Copies the rectangles that lie inside the (already shifted) source block.
  void CopyRowsExclusive(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aCount, bool UseCols);
  // Copies, or stretches over the copies, the rectangles that overlap the
  // (already shifted) source block; MinR1 and MaxR2 follow the new ends.
  void CopyRowsInclusive(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aCount, int32_t& MinR1,
                         int32_t& MaxR2, bool UseCols);

  int32_t RepeatCountR(int32_t aCount) const;
  int32_t RecordSizeR(int32_t Line, int32_t aCount) const;
  int64_t TotalSizeR(int32_t aCount) const;
  int32_t CountRangeRecords(const TXlsCellRange& Range) const;
  // The count and the rectangles of record number Line.
  void SaveToStreamR(TOle2File& DataStream, int32_t Line) const;
  void SaveRangeToStreamR(TOle2File& DataStream, int32_t Line, int32_t aCount, const TXlsCellRange& Range) const;

 private:
  static bool Inside(const TExcelRange& R, const TXlsCellRange& Range);

  uint16_t FOtherDataLen;
  int32_t MaxRangesPerRecord;
  std::vector<TExcelRange> fRanges;
};

class TRangeEntry {
 public:
  explicit TRangeEntry(std::unique_ptr<TRangeValuesList> aList) : RangeValuesList(std::move(aList)) {}
  virtual ~TRangeEntry() = default;
  TRangeEntry(const TRangeEntry&) = delete;
  TRangeEntry& operator=(const TRangeEntry&) = delete;

  std::unique_ptr<TRangeEntry> CopyTo() const { return DoCopyTo(); }
  virtual std::unique_ptr<TRangeEntry> DoCopyTo() const = 0;
  virtual void LoadFromStream(std::unique_ptr<TBaseRecord> First) = 0;
  virtual void SaveToStream(TOle2File& DataStream) = 0;
  virtual void SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange) = 0;
  virtual int64_t TotalSize() = 0;
  virtual int64_t TotalRangeSize(const TXlsCellRange& CellRange) = 0;
  virtual void ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                        const TSheetInfo& SheetInfo);
  virtual void InsertAndCopyRowsOrCols(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aCount,
                                       const TSheetInfo& SheetInfo, bool UseCols);
  virtual void DeleteRowsOrCols(int32_t aRow, int32_t aCount, const TSheetInfo& SheetInfo, bool UseCols);

 protected:
  std::unique_ptr<TRangeValuesList> RangeValuesList;
};

class TMergedCells final : public TRangeEntry {
 public:
  TMergedCells();

  void Clear() { RangeValuesList->Clear(); }
  std::unique_ptr<TRangeEntry> DoCopyTo() const override;
  // Takes the rectangles of a MERGEDCELLS record, which is then freed.
  void LoadFromStream(std::unique_ptr<TBaseRecord> First) override;
  void SaveToStream(TOle2File& DataStream) override;
  void SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange) override;
  int64_t TotalSize() override;
  int64_t TotalRangeSize(const TXlsCellRange& CellRange) override;
  void InsertAndCopyRowsOrCols(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aCount,
                               const TSheetInfo& SheetInfo, bool UseCols) override;
  void DeleteRowsOrCols(int32_t aRow, int32_t aCount, const TSheetInfo& SheetInfo, bool UseCols) override;

  void MergeCells(int32_t FirstRow, int32_t FirstCol, int32_t LastRow, int32_t LastCol);
  void UnMergeCells(int32_t FirstRow, int32_t FirstCol, int32_t LastRow, int32_t LastCol);
  void PreMerge(int32_t& R1, int32_t& C1, int32_t& R2, int32_t& C2);
  // The first merged rectangle that holds the cell.
  bool CheckCell(int32_t aRow, int32_t aCol, TXlsCellRange& CellBounds) const;
  int32_t MergedCount() const { return RangeValuesList->Count(); }
  TXlsCellRange MergedCell(int32_t i) const;
};

class TRangeList final : public TBaseList<TRangeEntry> {
 public:
  int32_t Add(std::unique_ptr<TRangeEntry> aEntry) { return AddItem(std::move(aEntry)); }
  void Clear() { Entries().clear(); }
  void CopyFrom(const TRangeList& aList);
  void ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                const TSheetInfo& SheetInfo);
  void DeleteRowsOrCols(int32_t aRow, int32_t aCount, const TSheetInfo& SheetInfo, bool UseCols);
  void InsertAndCopyRowsOrCols(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aCount,
                               const TSheetInfo& SheetInfo, bool UseCols);
  void SaveToStream(TOle2File& DataStream);
  void SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange);
  int64_t TotalSize();
  int64_t TotalRangeSize(const TXlsCellRange& CellRange);
};

}  // namespace qm::gridxls
