// Column formats: the width, default XF and options of each column of a
// sheet that has them, one small object per column, built from the
// sheet's COLINFO records and folded back into as few of them as possible
// when saved.
//
// COLINFO data: first column, last column, width (1/256 of a character),
// XF, options (bits 8-10 the outline level), reserved; 16 bits each.
#pragma once

#include <cstdint>
#include <memory>

#include "gridxls/base_list.h"
#include "gridxls/base_record.h"
#include "gridxls/sheet_info.h"
#include "gridxls/structure_records.h"
#include "gridxls/xls_types.h"

namespace qm::gridxls {

namespace xlr {
inline constexpr uint16_t COLINFO = 0x007D;
}  // namespace xlr

struct TColInfoDat {
  uint16_t FirstColumn = 0;
  uint16_t LastColumn = 0;
  uint16_t Width = 0;
  uint16_t XF = 0;
  uint16_t Options = 0;
  uint16_t Reserved = 0;
};

class TColInfoRecord final : public TRecordKind<TColInfoRecord, TBaseRecord> {
 public:
  // Raises "Record with ID 0x.. is invalid" below 10 data bytes.
  TColInfoRecord(uint16_t aId, std::vector<uint8_t> aData);
  TColInfoDat D() const;
};

class TColInfo {
 public:
  TColInfo(uint16_t aColumn, uint16_t aWidth, uint16_t aXF, uint16_t aOptions)
      : Column(aColumn), Width(aWidth), XF(aXF), Options(aOptions) {}
  // Same width, XF and options; the column is not compared.
  bool IsEqual(const TColInfo& aColInfo) const;
  int32_t GetColOutlineLevel() const { return (Options >> 8) & 7; }
  void SetColOutlineLevel(int32_t Level);

  uint16_t Column;
  uint16_t Width;
  uint16_t XF;
  uint16_t Options;
};

class TColInfoList final : public TBaseList<TColInfo> {
 public:
  int32_t Add(std::unique_ptr<TColInfo> aRecord);
  void Insert(int32_t Index, std::unique_ptr<TColInfo> aRecord);
  void Delete(int32_t Index) { ExtractItem(Index); }
  void Clear() { Entries().clear(); }
  void Sort();
  // Whether column aItem has an entry: its position, or where it would go.
  bool Find(int32_t aItem, int32_t& Index);
  // Takes one entry per column of a loaded COLINFO record.
  void AddRecord(std::unique_ptr<TColInfoRecord> R);
  // Empties the list and copies every entry of another one.
  void CopyFrom(const TColInfoList& aColInfoList);

  void SaveToStream(TOle2File& DataStream);
  void SaveRangeToStream(TOle2File& DataStream, const TXlsCellRange& CellRange);
  int64_t TotalSize();
  int64_t TotalRangeSize(const TXlsCellRange& CellRange);
  // Gives the GUTS record the deepest column outline level.
  void CalcGuts(TGutsRecord& Guts) const;
  // Moves the entries from DestCol on right by aColCount when the sheet
  // being changed is this one.
  void ArrangeInsertCols(int32_t DestCol, int32_t aColCount, const TSheetInfo& SheetInfo);
  // Columns aCol..aCol + aCount - 1 deleted: their entries go and the
  // entries after them move left.
  void DeleteCols(int32_t aCol, int32_t aCount);
  // Copies the entries of columns FirstCol..LastCol aColCount times, side
  // by side from DestCol on, replacing entries already there.
  void CopyCols(int32_t FirstCol, int32_t LastCol, int32_t DestCol, int32_t aColCount, const TSheetInfo& SheetInfo);

  bool Sorted = false;

 private:
  // Walks the entries from First to Last (inclusive) in runs of equal
  // neighbouring columns, writing each as a COLINFO when a stream is given;
  // the result is the bytes written.
  int64_t WalkRuns(TOle2File* DataStream, int32_t First, int32_t Last);
};

}  // namespace qm::gridxls
