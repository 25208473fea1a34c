// The drawing atoms after which a sheet's drawing bytes break off for BIFF8
// records of their own: the client data atom (type 0xF011), followed by the
// object's OBJ record, and the client text box atom (type 0xF00D), followed
// by the TXO record of its text. Each atom owns that client data, loads it
// through the drawing, and writes it right after itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gridxls/client_data.h"
#include "gridxls/escher_record.h"

namespace qm::gridxls {

namespace escher {
inline constexpr uint16_t ClientTextbox = 0xF00D;
inline constexpr uint16_t ClientData = 0xF011;
}  // namespace escher

// The BIFF8 record that goes on with a sheet's drawing bytes.
inline constexpr int32_t MsoDrawingRecordId = 0x00EC;

class TEscherClientDataRecord : public TEscherKind<TEscherClientDataRecord, TEscherDataRecordBase> {
 public:
  // Registers in the drawing's object cache.
  TEscherClientDataRecord(const TEscherRecordHeader& aEscherHeader, TEscherDwgGroupCache* aDwgGroupCache,
                          TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent);
  ~TEscherClientDataRecord() override;
  static std::unique_ptr<TEscherClientDataRecord> CreateFromData(TEscherDwgGroupCache* aDwgGroupCache,
                                                                 TEscherDwgCache* aDwgCache,
                                                                 TEscherContainerRecord* aParent);

  // Takes the client data and raises the drawing's highest object id to
  // its id.
  void AssignClientData(std::unique_ptr<TBaseClientData> aClientData);
  TBaseClientData* ClientData() const { return FClientData.get(); }
  uint16_t ObjId() const { return FClientData ? FClientData->Id() : 0; }
  // True when the atom is complete and its client data has still to be
  // read; ClientRecordId is the BIFF8 record that must come next.
  bool WaitingClientData(uint16_t& ClientRecordId) const;
  // An empty client data of the kind this atom holds, ready to load.
  virtual std::unique_ptr<TBaseClientData> NewClientData() const;

  std::unique_ptr<TEscherRecord> DoCopyTo(TEscherDwgCache* NewDwgCache, int32_t RowOfs, int32_t ColOfs,
                                          TEscherSheetSizes* dSheet) const override;
  void SaveToStream(TOle2File& DataStream, TBreakList& BreakList) override;
  void SplitRecords(int32_t& NextPos, int32_t& RealSize, int32_t& NextDwg, TBreakList* BreakList) const override;
  void ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                const TSheetInfo& SheetInfo, bool Forced, TEscherSheetSizes* dSheet) override;
  void ArrangeCopyRowsAndCols(int32_t RowOfs, int32_t ColOfs);

 protected:
  virtual uint16_t ClientRecordId() const;

 private:
  std::unique_ptr<TBaseClientData> FClientData;
};

class TEscherClientTextBoxRecord final : public TEscherClientDataRecord {
 public:
  using TEscherClientDataRecord::TEscherClientDataRecord;
  static std::unique_ptr<TEscherClientTextBoxRecord> CreateFromData(TEscherDwgGroupCache* aDwgGroupCache,
                                                                    TEscherDwgCache* aDwgCache,
                                                                    TEscherContainerRecord* aParent);

  std::unique_ptr<TBaseClientData> NewClientData() const override;
  // The text of its TXO; empty without one.
  std::u16string Value() const;
  void SetValue(std::u16string_view Text);

 protected:
  uint16_t ClientRecordId() const override;
  std::unique_ptr<TEscherRecord> CreateLike(const TEscherRecordHeader& aEscherHeader,
                                            TEscherDwgGroupCache* aDwgGroupCache, TEscherDwgCache* aDwgCache,
                                            TEscherContainerRecord* aParent) const override;
};

}  // namespace qm::gridxls
