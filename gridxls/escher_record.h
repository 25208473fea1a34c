// The tree of Office Drawing ("Escher") records kept inside the drawing
// records of a workbook: containers that hold an ordered list of children,
// atoms that hold their data bytes.
//
// A tree is loaded incrementally, because its bytes may run over several
// BIFF8 records: the owner hands over record after record until the root is
// Loaded. It is written in two walks over the same records: SplitRecords
// plans where the BIFF8 record boundaries fall (a TBreakList), and
// SaveToStream writes the bytes with the BIFF8 headers inserted there.
// Records the engine does not interpret stay plain atoms or containers and
// come back byte for byte.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "gridxls/base_list.h"
#include "gridxls/base_record.h"
#include "gridxls/sheet_info.h"

namespace qm::gridxls {

class TOle2File;
class TBreakList;
class TEscherContainerRecord;
class TEscherSheetSizes;
struct TEscherDwgCache;
struct TEscherDwgGroupCache;

// The 8-byte header in front of every record.
struct TEscherRecordHeader {
  uint16_t Pre = 0;  // bits 0-3 version, bits 4-15 instance
  uint16_t Id = 0;
  int32_t Size = 0;  // bytes after the header
};
inline constexpr int32_t EscherHeaderSize = 8;

TEscherRecordHeader EscherHeaderFromBytes(std::span<const uint8_t, EscherHeaderSize> Bytes);
std::array<uint8_t, EscherHeaderSize> EscherHeaderToBytes(const TEscherRecordHeader& Header);

inline bool IsContainer(uint16_t aPre) { return (aPre & 0x000F) == 0x000F; }

class TEscherRecord {
 public:
  TEscherRecord(const TEscherRecordHeader& aEscherHeader, TEscherDwgGroupCache* aDwgGroupCache,
                TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent);
  virtual ~TEscherRecord();
  TEscherRecord(const TEscherRecord&) = delete;
  TEscherRecord& operator=(const TEscherRecord&) = delete;

  // A copy of this record (and its subtree) for the drawing of
  // NewDwgCache; none for none.
  static std::unique_ptr<TEscherRecord> CopyTo(const TEscherRecord* aRecord, TEscherDwgCache* NewDwgCache,
                                              int32_t RowOfs, int32_t ColOfs, TEscherSheetSizes* dSheet);
  virtual std::unique_ptr<TEscherRecord> DoCopyTo(TEscherDwgCache* NewDwgCache, int32_t RowOfs, int32_t ColOfs,
                                                  TEscherSheetSizes* dSheet) const;
  // Called once the record is complete.
  virtual void AfterCreate() {}
  // Takes the record's bytes from aRecord's chain at aPos; both come back
  // pointing where loading stopped.
  virtual void Load(const TBaseRecord*& aRecord, int32_t& aPos) = 0;
  virtual void SaveToStream(TOle2File& DataStream, TBreakList& BreakList);
  // Bytes in the drawing stream, header included.
  virtual int64_t TotalSizeNoSplit() const { return EscherHeaderSize; }
  virtual bool Loaded() const;
  // Plans the BIFF8 boundaries; with no plan it only measures.
  virtual void SplitRecords(int32_t& NextPos, int32_t& RealSize, int32_t& NextDwg, TBreakList* BreakList) const;
  virtual void ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                        const TSheetInfo& SheetInfo, bool Forced, TEscherSheetSizes* dSheet);
  virtual void ClearCopiedTo() { CopiedTo = nullptr; }
  // The first direct child that Matches; none for an atom.
  virtual TEscherRecord* FindRecWhere(const std::function<bool(const TEscherRecord&)>& Matches) const;
  // -1, 0 or 1: by Id, then Pre, then TotalDataSize.
  virtual int32_t CompareRec(const TEscherRecord& aRecord) const;

  template <class TRec>
  TRec* FindRec() const {
    return static_cast<TRec*>(
        FindRecWhere([](const TEscherRecord& r) { return dynamic_cast<const TRec*>(&r) != nullptr; }));
  }

  uint16_t Instance() const { return static_cast<uint16_t>(Pre >> 4); }
  // The shape container of the top-level shape that holds this record.
  TEscherRecord* FindRoot();
  TEscherRecord* Patriarch() const;
  // Duplicates the top-level shape holding this record inside the same
  // drawing and returns this record's own copy.
  TEscherRecord* CopyDwg(int32_t RowOfs, int32_t ColOfs, TEscherSheetSizes* dSheet);

  TEscherContainerRecord* FParent = nullptr;  // not owned
  TEscherDwgCache* DwgCache = nullptr;        // not owned
  TEscherDwgGroupCache* DwgGroupCache = nullptr;
  uint16_t Pre = 0;
  uint16_t Id = 0;
  int32_t TotalDataSize = 0;
  int32_t LoadedDataSize = 0;
  mutable TEscherRecord* CopiedTo = nullptr;  // not owned

 protected:
  // The virtual constructor: a record of this object's class.
  virtual std::unique_ptr<TEscherRecord> CreateLike(const TEscherRecordHeader& aEscherHeader,
                                                    TEscherDwgGroupCache* aDwgGroupCache,
                                                    TEscherDwgCache* aDwgCache,
                                                    TEscherContainerRecord* aParent) const = 0;
  TEscherRecordHeader Header() const;
  static void CheckSplit(int32_t n, int32_t& NextPos, int32_t& RealSize, TBreakList* BreakList);
  // Writes the next planned BIFF8 header when the stream has reached it.
  static void BreakIfDue(TOle2File& DataStream, TBreakList& BreakList);
  // Writes bytes that may straddle one planned boundary.
  static void WriteAcross(TOle2File& DataStream, TBreakList& BreakList, std::span<const uint8_t> Bytes);
};

// Gives a record class its virtual constructor.
template <class TSelf, class TParent>
class TEscherKind : public TParent {
 public:
  using TParent::TParent;

 protected:
  std::unique_ptr<TEscherRecord> CreateLike(const TEscherRecordHeader& aEscherHeader,
                                            TEscherDwgGroupCache* aDwgGroupCache, TEscherDwgCache* aDwgCache,
                                            TEscherContainerRecord* aParent) const override {
    return std::make_unique<TSelf>(aEscherHeader, aDwgGroupCache, aDwgCache, aParent);
  }
};

// An atom. Data holds the bytes loaded so far and TotalDataSize bytes once
// Loaded; it grows with the data actually read, so a size field that lies
// costs no memory.
class TEscherDataRecordBase : public TEscherRecord {
 public:
  using TEscherRecord::TEscherRecord;

  std::unique_ptr<TEscherRecord> DoCopyTo(TEscherDwgCache* NewDwgCache, int32_t RowOfs, int32_t ColOfs,
                                          TEscherSheetSizes* dSheet) const override;
  void Load(const TBaseRecord*& aRecord, int32_t& aPos) override;
  void SaveToStream(TOle2File& DataStream, TBreakList& BreakList) override;
  int64_t TotalSizeNoSplit() const override { return EscherHeaderSize + int64_t{TotalDataSize}; }
  void SplitRecords(int32_t& NextPos, int32_t& RealSize, int32_t& NextDwg, TBreakList* BreakList) const override;
  int32_t CompareRec(const TEscherRecord& aRecord) const override;

  std::vector<uint8_t> Data;
  // TotalDataSize zero bytes; the record is then complete.
  void ClearData();
};

class TEscherDataRecord : public TEscherKind<TEscherDataRecord, TEscherDataRecordBase> {
 public:
  using TEscherKind::TEscherKind;
};

// The owning list of a container's children.
class TEscherRecordList : public TBaseList<TEscherRecord> {
 public:
  TEscherRecord* operator[](int32_t Index) const { return Item(Index); }
  void Add(std::unique_ptr<TEscherRecord> aRecord);
  void Insert(int32_t Index, std::unique_ptr<TEscherRecord> aRecord);
  // Frees the record at Index and its subtree.
  void Delete(int32_t Index);
  void Clear();
  void Sort();
  // Binary search by CompareRec; Index is the match or the insertion point.
  bool Find(const TEscherRecord& aItem, int32_t& Index);
  int64_t TotalSizeNoSplit() const;
  void SaveToStream(TOle2File& DataStream, TBreakList& BreakList);
  void CopyFrom(const TEscherRecordList* aEscherRecordList, TEscherDwgCache* NewDwgCache, int32_t RowOfs,
                int32_t ColOfs, TEscherSheetSizes* dSheet);
  int32_t IndexOf(const TEscherRecord* aRecord) const;

  bool Sorted = false;
};

class TEscherContainerRecordBase : public TEscherRecord {
 public:
  using TEscherRecord::TEscherRecord;
  ~TEscherContainerRecordBase() override;

  std::unique_ptr<TEscherRecord> DoCopyTo(TEscherDwgCache* NewDwgCache, int32_t RowOfs, int32_t ColOfs,
                                          TEscherSheetSizes* dSheet) const override;
  void Load(const TBaseRecord*& aRecord, int32_t& aPos) override;
  void SaveToStream(TOle2File& DataStream, TBreakList& BreakList) override;
  int64_t TotalSizeNoSplit() const override;
  void SplitRecords(int32_t& NextPos, int32_t& RealSize, int32_t& NextDwg, TBreakList* BreakList) const override;
  void ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                const TSheetInfo& SheetInfo, bool Forced, TEscherSheetSizes* dSheet) override;
  void ClearCopiedTo() override;
  TEscherRecord* FindRecWhere(const std::function<bool(const TEscherRecord&)>& Matches) const override;

  TEscherRecordList& ContainedRecords() { return FContainedRecords; }
  const TEscherRecordList& ContainedRecords() const { return FContainedRecords; }
  TEscherRecord* LastRecord() const;

 protected:
  // Children are freed while the container is still whole, so that their
  // destructors may update it.
  void FreeChildren() { FContainedRecords.Clear(); }

 private:
  TEscherRecordList FContainedRecords;
};

class TEscherContainerRecord : public TEscherKind<TEscherContainerRecord, TEscherContainerRecordBase> {
 public:
  using TEscherKind::TEscherKind;
};

}  // namespace qm::gridxls
