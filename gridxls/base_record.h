// The BIFF8 record objects every record class of the engine builds on.
//
// A workbook stream is held as one object per record. A record owns its
// data bytes and the chain of CONTINUE records that followed it in the
// stream; written back, a record and its chain give the same run of records
// with the same sizes. Records the engine does not interpret stay plain
// TBaseRecord objects and are written back byte for byte.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace qm::gridxls {

class TOle2File;
class TContinueRecord;
class TBaseRecordList;

// BIFF8 record ids this layer knows by name.
namespace xlr {
inline constexpr uint16_t EOF_ = 0x000A;
inline constexpr uint16_t FORMULA = 0x0006;
inline constexpr uint16_t FILEPASS = 0x002F;
inline constexpr uint16_t CONTINUE = 0x003C;
inline constexpr uint16_t HLINK = 0x01B8;
inline constexpr uint16_t STRING = 0x0207;
inline constexpr uint16_t ROW = 0x0208;
inline constexpr uint16_t ARRAY = 0x0221;
inline constexpr uint16_t TABLE = 0x0236;
inline constexpr uint16_t SHRFMLA = 0x04BC;
inline constexpr uint16_t HLINKTOOLTIP = 0x0800;
}  // namespace xlr

// Data bytes one BIFF8 record can carry; longer data goes on in CONTINUE
// records, which the classes that build such data cut themselves.
inline constexpr int32_t MaxRecordDataSize = 8224;

struct TRecordHeader {
  uint16_t Id = 0;
  uint16_t Size = 0;
};
inline constexpr int32_t RecordHeaderSize = 4;

class TBaseRecord {
 public:
  // Takes the data block; a record carries at most 65535 data bytes.
  TBaseRecord(uint16_t aId, std::vector<uint8_t> aData);
  virtual ~TBaseRecord();
  TBaseRecord(const TBaseRecord&) = delete;
  TBaseRecord& operator=(const TBaseRecord&) = delete;

  uint16_t Id() const { return fId; }
  uint16_t DataSize() const { return static_cast<uint16_t>(fData.size()); }
  std::span<const uint8_t> Data() const { return fData; }
  std::span<uint8_t> Data() { return fData; }
  // Replaces the data block (a record that changes its contents).
  void SetData(std::vector<uint8_t> aData);
  TContinueRecord* Continue() const { return fContinue.get(); }

  // A deep copy of the same class, its continuation included.
  std::unique_ptr<TBaseRecord> CopyTo() const { return DoCopyTo(); }
  virtual std::unique_ptr<TBaseRecord> DoCopyTo() const;
  virtual void SaveToStream(TOle2File& Workbook);
  // Bytes SaveToStream writes, headers included.
  virtual int32_t TotalSize() const;
  virtual int32_t TotalSizeNoHeaders() const;

  // Raises when this link already has a continuation.
  void AddContinue(std::unique_ptr<TContinueRecord> aContinue);
  // Writes a record of this id with aData as its data.
  void SaveDataToStream(TOle2File& Workbook, std::span<const uint8_t> aData) const;

 protected:
  // The virtual constructor: a new record of this object's class.
  virtual std::unique_ptr<TBaseRecord> CreateLike(uint16_t aId, std::vector<uint8_t> aData) const;

 private:
  uint16_t fId;
  std::vector<uint8_t> fData;
  std::unique_ptr<TContinueRecord> fContinue;
};

// Gives a record class its virtual constructor: TSelf is made from
// (id, data) as the class's own constructor takes them.
template <class TSelf, class TParent>
class TRecordKind : public TParent {
 public:
  using TParent::TParent;

 protected:
  std::unique_ptr<TBaseRecord> CreateLike(uint16_t aId, std::vector<uint8_t> aData) const override {
    return std::make_unique<TSelf>(aId, std::move(aData));
  }
};

class TContinueRecord final : public TRecordKind<TContinueRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
};

// Takes over a record known to be of class TRecord.
template <class TRecord>
std::unique_ptr<TRecord> RecordAs(std::unique_ptr<TBaseRecord>& aRecord) {
  return std::unique_ptr<TRecord>(static_cast<TRecord*>(aRecord.release()));
}

// A record the sections drop when they load it and regenerate, if at all,
// when they save: it writes nothing and counts nothing.
class TIgnoreRecord final : public TRecordKind<TIgnoreRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
  void SaveToStream(TOle2File& Workbook) override;
  int32_t TotalSize() const override { return 0; }
};

// A place in a section's record order where a list kept elsewhere is
// written. The list is counted by its owner, so this record counts nothing;
// a copy holds no list and writes nothing.
class TSubListRecord final : public TRecordKind<TSubListRecord, TBaseRecord> {
 public:
  using TRecordKind::TRecordKind;
  static std::unique_ptr<TSubListRecord> CreateAndAssign(TBaseRecordList* aSubList);

  void SaveToStream(TOle2File& Workbook) override;
  int32_t TotalSize() const override { return 0; }

 private:
  TBaseRecordList* FSubList = nullptr;  // not owned
};

}  // namespace qm::gridxls
