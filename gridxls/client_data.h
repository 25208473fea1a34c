// The client data of a drawing object: the BIFF8 records that interrupt a
// sheet's drawing bytes right after a client data atom (the object's OBJ
// record, with what follows it) or a client text box atom (the TXO record of
// its text). TMsObj and TTXO are the two kinds; the atoms that own them tie
// them to the drawing tree.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gridxls/base_record.h"
#include "gridxls/sheet_info.h"

namespace qm::gridxls {

class TOle2File;
class TSST;

class TBaseClientData {
 public:
  TBaseClientData() = default;
  virtual ~TBaseClientData() = default;
  TBaseClientData(const TBaseClientData&) = delete;
  TBaseClientData& operator=(const TBaseClientData&) = delete;

  // The object id; 0 for data that carries none.
  virtual uint16_t Id() const { return 0; }
  virtual void SetId(uint16_t /*Value*/) {}
  // Takes the next free object id above MaxId.
  virtual void ArrangeId(uint16_t& /*MaxId*/) {}
  virtual void Clear() = 0;
  virtual std::unique_ptr<TBaseClientData> CopyTo() const = 0;
  // First is the record just read (an OBJ or a TXO); RecordHeader holds the
  // header of the record after it, and is moved on by every record read.
  virtual void LoadFromStream(TOle2File& DataStream, TRecordHeader& RecordHeader, std::unique_ptr<TBaseRecord> First,
                              TSST* SST) = 0;
  virtual void SaveToStream(TOle2File& DataStream) = 0;
  virtual int64_t TotalSize() const = 0;
  virtual void ArrangeCopyRowsAndCols(int32_t /*RowOfs*/, int32_t /*ColOfs*/) {}
  virtual void ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                        const TSheetInfo& SheetInfo) = 0;
  virtual void ArrangeCopySheet(const TSheetInfo& SheetInfo) = 0;
  // The defined names numbered DeletedNames (1-based, increasing) are gone.
  virtual void ArrangeDeletedNames(const std::vector<int32_t>& /*DeletedNames*/) {}
  // The BIFF8 record id this client data starts from.
  virtual uint16_t ObjRecord() const = 0;

  // A CONTINUE found after this client data's own records that carries more
  // drawing bytes; the drawing loads its tree on from it.
  std::unique_ptr<TBaseRecord> RemainingData;
};

// Cuts a record's CONTINUE chain after aLastKept (a link of aRecord's
// chain): aRecord keeps the links up to aLastKept, and the links after it
// are returned as a chain of their own (none when there are none).
std::unique_ptr<TBaseRecord> DetachChainAfter(std::unique_ptr<TBaseRecord>& aRecord, const TBaseRecord* aLastKept);

}  // namespace qm::gridxls
