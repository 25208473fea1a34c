// Owning lists of records that know the byte size they will write, write
// themselves in order and copy themselves:
//   TBaseRecordList        any records, in the order they are written;
//   TBaseRowColRecordList  records with a row and a column, found by column;
//   TCellRecordList        the cells of one row, which join neighbouring
//                          cells into MULRK and MULBLANK records on save;
//   TRowRecordList         the ROW records of a sheet, entry i for row i;
//   TBoundSheetRecordList  the BOUNDSHEET records of the workbook globals.
// The size of a list follows every add, insert, replace and delete; a
// record that changes its size in place reports it with AdaptSize.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gridxls/base_list.h"
#include "gridxls/base_record.h"
#include "gridxls/rowcol_records.h"
#include "gridxls/sheet_info.h"
#include "gridxls/structure_records.h"
#include "gridxls/xls_types.h"

namespace qm::gridxls {

class TBaseRecordList : public TBaseList<TBaseRecord> {
 public:
  int32_t Add(std::unique_ptr<TBaseRecord> aRecord);
  void Insert(int32_t Index, std::unique_ptr<TBaseRecord> aRecord);
  TBaseRecord* Items(int32_t Index) const { return Item(Index); }
  // Frees the record the new one replaces.
  void SetItems(int32_t Index, std::unique_ptr<TBaseRecord> aRecord);
  void Delete(int32_t Index);
  // Frees every record.
  void Clear() {
    Entries().clear();
    FTotalSize = 0;
  }

  virtual int64_t TotalSize() { return FTotalSize; }
  void AdaptSize(int64_t Delta) { FTotalSize += Delta; }
  // Each record present, in list order, writes itself.
  virtual void SaveToStream(TOle2File& DataStream);
  // Appends a copy of every entry of the other list (none: nothing).
  void CopyFrom(const TBaseRecordList* aBaseRecordList);

 protected:
  static int64_t SizeOf(const TBaseRecord* aRecord) { return aRecord != nullptr ? aRecord->TotalSize() : 0; }

  int64_t FTotalSize = 0;
};

class TBaseRowColRecordList : public TBaseRecordList {
 public:
  TBaseRowColRecord* Items(int32_t Index) const { return static_cast<TBaseRowColRecord*>(Item(Index)); }
  // Adding may break the column order; inserting is done where it keeps it.
  int32_t Add(std::unique_ptr<TBaseRowColRecord> aRecord);
  void Insert(int32_t Index, std::unique_ptr<TBaseRowColRecord> aRecord);
  void Sort();
  // Whether a record of column aItem is present; Index is its position, or
  // the position where one would be inserted.
  bool Find(int32_t aItem, int32_t& Index);

  void ArrangeCopyRowsAndCols(int32_t RowOffset, int32_t ColOffset);
  void ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                const TSheetInfo& SheetInfo);
  virtual void SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange);
  virtual int64_t TotalRangeSize(const TXlsCellRange& CellRange, bool NeedsRecalc);

  bool Sorted = false;

 private:
  bool InRange(const TBaseRowColRecord& aRecord, const TXlsCellRange& CellRange) const;
};

class TCellRecordList final : public TBaseRowColRecordList {
 public:
  TCellRecord* Items(int32_t Index) const { return static_cast<TCellRecord*>(Item(Index)); }
  int32_t Add(std::unique_ptr<TCellRecord> aRecord) { return TBaseRowColRecordList::Add(std::move(aRecord)); }
  void Insert(int32_t Index, std::unique_ptr<TCellRecord> aRecord) {
    TBaseRowColRecordList::Insert(Index, std::move(aRecord));
  }

  void SaveToStream(TOle2File& DataStream) override;
  int64_t TotalSize() override { return FixTotalSize(false); }
  int64_t FixTotalSize(bool NeedsRecalc);
  void SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange) override;
  int64_t TotalRangeSize(const TXlsCellRange& CellRange, bool NeedsRecalc) override;

 private:
  // Sizes the cells in CellRange, joined into runs where they can be, and
  // writes them when DataStream is given.
  int64_t WalkRange(TOle2File* DataStream, const TXlsCellRange& CellRange, bool NeedsRecalc);
};

class TRowRecordList final : public TBaseRowColRecordList {
 public:
  // Raises "Missing ROW Record for row .." for a row without one.
  TRowRecord* Items(int32_t Index) const;
  // Stores the record at its row's index; a row that has one keeps it.
  int32_t AddRecord(std::unique_ptr<TRowRecord> aRecord);
  bool HasRow(int32_t Index) const;
  // Gives the row a standard ROW record when it has none.
  void AddRow(int32_t Index);
  int32_t RowHeight(int32_t aRow) const;
  void SetRowHeight(int32_t aRow, int32_t Height);
  void AutoRowHeight(int32_t aRow, bool Value);
  bool IsAutoRowHeight(int32_t aRow) const;
  void DeleteRows(int32_t aRow, int32_t aRowCount, const TSheetInfo& SheetInfo);
  // Inserts aCount copies of rows FirstRow..LastRow at DestRow.
  void InsertAndCopyRows(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aCount,
                         const TSheetInfo& SheetInfo);
  // Sets the GUTS record's row levels to the deepest outline level.
  void CalcGuts(TGutsRecord& Guts) const;
  int64_t TotalRangeSize(const TXlsCellRange& CellRange, bool NeedsRecalc) override;

  // Entry i is always row i: records go in through AddRecord and the list
  // is never reordered by column.
  int32_t Add(std::unique_ptr<TBaseRowColRecord>) = delete;
  void Insert(int32_t, std::unique_ptr<TBaseRowColRecord>) = delete;
  void Sort() = delete;
  bool Find(int32_t, int32_t&) = delete;

 private:
  TRowRecord* RowOrNone(int32_t aRow) const;
  void PadTo(int32_t aCount);
  // Moves every ROW record from index aFrom on by aCount rows.
  void ShiftRowsFrom(int32_t aFrom, int32_t aRowPos, int32_t aCount, const TSheetInfo& SheetInfo);
};

class TBoundSheetRecordList final : public TBaseRecordList {
 public:
  TBoundSheetRecord* Items(int32_t Index) const { return static_cast<TBoundSheetRecord*>(Item(Index)); }
  int32_t Add(std::unique_ptr<TBoundSheetRecord> aRecord) { return TBaseRecordList::Add(std::move(aRecord)); }
  void Insert(int32_t Index, std::unique_ptr<TBoundSheetRecord> aRecord) {
    TBaseRecordList::Insert(Index, std::move(aRecord));
  }

  std::u16string SheetName(int32_t Index) const { return Items(Index)->SheetName(); }
  void SetSheetName(int32_t Index, std::u16string_view Value);
  TXlsSheetVisible SheetVisible(int32_t Index) const;
  void SetSheetVisible(int32_t Index, TXlsSheetVisible Value);
};

}  // namespace qm::gridxls
