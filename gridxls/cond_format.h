// Conditional formats: a CONDFMT record (the rectangles a format applies
// to and their bounding range) with the CF records of its rules, kept as
// one entry of the sheet's range list. The rules' formatting blocks are
// kept byte for byte; only the cells the rules' formulas refer to move
// with inserted rows and columns.
#pragma once

#include <cstdint>
#include <memory>

#include "gridxls/base_list.h"
#include "gridxls/base_record.h"
#include "gridxls/range_lists.h"

namespace qm::gridxls {

class TOle2File;

namespace xlr {
inline constexpr uint16_t CONDFMT = 0x01B0;
inline constexpr uint16_t CF = 0x01B1;
}  // namespace xlr

// One rule: its kind, its comparison and the byte lengths of its two
// formulas, which are the last Cce1 + Cce2 bytes of the data. A record too
// short for what its lengths say raises "Record with ID 0x%x is invalid".
class TCFRecord final : public TRecordKind<TCFRecord, TBaseRecord> {
 public:
  TCFRecord(uint16_t aId, std::vector<uint8_t> aData);

  uint8_t CfType() const { return Data()[0]; }
  uint8_t Op() const { return Data()[1]; }
  uint16_t Cce1() const;
  uint16_t Cce2() const;
  // Moves the cells the formulas refer to. A token the formulas cannot
  // hold raises "Bad Conditional format. Token Id: 0x%2x"; the formulas
  // are then as they were.
  void ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                const TSheetInfo& SheetInfo);
  // Copied cells keep the references of their rules.
  void ArrangeCopyRowsAndCols(int32_t, int32_t) {}
};

class TCFRecordList final : public TBaseList<TCFRecord> {
 public:
  void Add(std::unique_ptr<TCFRecord> aRecord) { AddItem(std::move(aRecord)); }
  void Clear() { Entries().clear(); }
  // Bytes the rules write, headers included.
  int64_t TotalSize() const;
  void SaveToStream(TOle2File& DataStream) const;
  void ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                const TSheetInfo& SheetInfo);
};

class TCondFmt final : public TRangeEntry {
 public:
  TCondFmt();

  void Clear();
  std::unique_ptr<TRangeEntry> DoCopyTo() const override;
  // A CONDFMT whose rules are not in the stream: it must say it has none.
  void LoadFromStream(std::unique_ptr<TBaseRecord> First) override;
  // First is the CONDFMT just read; its rules are read from the stream.
  // A record other than CF where a rule is due raises "Invalid conditional
  // format record".
  void LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader, std::unique_ptr<TBaseRecord> First);
  // Rectangle lists too long for one record are cut, and each CONDFMT
  // written is followed by all the rules.
  void SaveToStream(TOle2File& DataStream) override;
  void SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange) override;
  int64_t TotalSize() override;
  int64_t TotalRangeSize(const TXlsCellRange& CellRange) override;
  void ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                const TSheetInfo& SheetInfo) override;
  void InsertAndCopyRowsOrCols(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aCount,
                               const TSheetInfo& SheetInfo, bool UseCols) override;
  void DeleteRowsOrCols(int32_t aRow, int32_t aCount, const TSheetInfo& SheetInfo, bool UseCols) override;

  uint16_t Flag = 0;
  TExcelRange AllRange;
  TCFRecordList CFs;
  int32_t RangeCount() const { return RangeValuesList->Count(); }
  const TExcelRange& Range(int32_t Index) const { return RangeValuesList->Items(Index); }

 private:
  void LoadHeader(const TBaseRecord& First);
  void WriteRecords(TOle2File& DataStream, int32_t aCount, const TXlsCellRange* CellRange) const;
};

}  // namespace qm::gridxls
