// TBaseSection: one substream of the Workbook stream, from its BOF record
// to its EOF record: the workbook globals or one sheet. A section knows the
// exact size it will write, so that sheet offsets are known before anything
// is written.
#pragma once

#include <cstdint>
#include <memory>

#include "gridxls/base_record.h"
#include "gridxls/xls_types.h"

namespace qm::gridxls {

class TSST;

class TBaseSection {
 public:
  virtual ~TBaseSection() = default;

  virtual void Clear();
  // Bytes SaveToStream writes, headers included.
  virtual int64_t TotalSize();
  // Reads the section's records up to and including its EOF. First is the
  // BOF that opened it; RecordHeader the header of the record after it.
  virtual void LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader, std::unique_ptr<TBaseRecord> First,
                              TSST& SST) = 0;
  // Raises "A section of the workbook is not loaded" without BOF or EOF.
  virtual void SaveToStream(TOle2File& DataStream) = 0;
  // The same for the workbook cut down to sheet SheetIndex and the cells
  // of CellRange.
  virtual int64_t TotalRangeSize(int32_t SheetIndex, const TXlsCellRange& CellRange);
  virtual void SaveRangeToStream(TOle2File& DataStream, int32_t SheetIndex, const TXlsCellRange& CellRange) = 0;

 protected:
  void CheckLoaded() const;

  std::unique_ptr<TBaseRecord> FBOF;
  std::unique_ptr<TBaseRecord> FEOF;
};

// The substream type of a BOF record: 0x0005 globals, 0x0010 worksheet,
// 0x0020 chart.
uint16_t SectionType(const TBaseRecord& aBOF);

}  // namespace qm::gridxls
