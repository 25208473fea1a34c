// The records that number drawings and shapes: the workbook's Dgg atom
// with its table of shape-id clusters (1024 ids each), each drawing's Dg
// atom, the shapes' SP atoms, the shape-group, shape and solver containers.
// They keep the numbers right while shapes are loaded, added, copied and
// freed, and register themselves in their drawing's caches.
#pragma once

#include <cstdint>

#include "gridxls/escher_record.h"

namespace qm::gridxls {

// The flags of the shape of a note or a picture: it has an anchor and a
// shape type.
inline constexpr uint32_t kObjectShapeFlags = 0x0A00;

class TEscherClientAnchorRecord;
class TEscherOPTRecord;

namespace escher {
inline constexpr uint16_t DggContainer = 0xF000;
inline constexpr uint16_t BStoreContainer = 0xF001;
inline constexpr uint16_t DgContainer = 0xF002;
inline constexpr uint16_t SpgrContainer = 0xF003;
inline constexpr uint16_t SpContainer = 0xF004;
inline constexpr uint16_t SolverContainer = 0xF005;
inline constexpr uint16_t Dgg = 0xF006;
inline constexpr uint16_t Dg = 0xF008;
inline constexpr uint16_t SP = 0xF00A;
inline constexpr uint16_t OPT = 0xF00B;
inline constexpr uint16_t ClientAnchor = 0xF010;
inline constexpr uint16_t SplitMenu = 0xF11E;
}  // namespace escher

class TEscherSPRecord;

class TEscherSpContainerRecord : public TEscherKind<TEscherSpContainerRecord, TEscherContainerRecord> {
 public:
  using TEscherKind::TEscherKind;
  ~TEscherSpContainerRecord() override { FreeChildren(); }

  int32_t Col() const;
  int32_t Row() const;

  TEscherSPRecord* SP = nullptr;                      // not owned: a child
  TEscherClientAnchorRecord* ClientAnchor = nullptr;  // not owned: a child
  TEscherOPTRecord* Opt = nullptr;                    // not owned: a child
};

// Links an atom to the shape container it sits in, through the container's
// field for atoms of its kind. The container frees its children before
// itself, so the link never outlives it.
template <class TAtom, TAtom* TEscherSpContainerRecord::*Field>
class TShapeLink {
 public:
  void Attach(TAtom* aAtom, TEscherContainerRecord* aParent) {
    fShape = dynamic_cast<TEscherSpContainerRecord*>(aParent);
    if (fShape != nullptr) fShape->*Field = aAtom;
  }
  void Detach(const TAtom* aAtom) {
    if (fShape != nullptr && fShape->*Field == aAtom) fShape->*Field = nullptr;
    fShape = nullptr;
  }

 private:
  TEscherSpContainerRecord* fShape = nullptr;  // not owned
};

// The Dgg atom: MaxShapeId, FIDclCount, ShapesSaved and DwgSaved (32 bits
// each), then 8-byte cluster entries (owning drawing id, ids used).
class TEscherDggRecord : public TEscherKind<TEscherDggRecord, TEscherDataRecord> {
 public:
  TEscherDggRecord(const TEscherRecordHeader& aEscherHeader, TEscherDwgGroupCache* aDwgGroupCache,
                   TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent);
  ~TEscherDggRecord() override;
  static std::unique_ptr<TEscherDggRecord> CreateFromData(TEscherDwgGroupCache* aDwgGroupCache,
                                                          TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent);

  uint32_t MaxShapeId() const { return Field(0); }
  uint32_t FIDclCount() const { return Field(4); }
  uint32_t ShapesSaved() const { return Field(8); }
  uint32_t DwgSaved() const { return Field(12); }
  int32_t ClusterCount() const;
  uint32_t ClusterOwner(int32_t Index) const;
  uint32_t ClusterUsed(int32_t Index) const;

  void GetNewDgIdAndCluster(int32_t& DgId, int64_t& FirstShapeId);
  void AddNewCluster(int32_t DgId, int64_t ShapeCount, int64_t& FirstShapeId);
  // The next shape id of drawing DgId, whose last id was LastImageId.
  int64_t AddImage(int32_t DgId, int64_t LastImageId);
  void RemoveImage(int32_t DgId);
  void DestroyClusters(int32_t DgId);
  bool IsEmpty() const { return DwgSaved() == 0; }

 private:
  uint32_t Field(int32_t Pos) const;
  void SetField(int32_t Pos, uint32_t Value);
  void AllocCluster(int32_t& DgId, bool NewDg, int64_t ShapeCount, int64_t& FirstShapeId);
};

// The Dg atom of a drawing: ShapeCount and MaxSpId; its instance is the
// drawing id.
class TEscherDgRecord : public TEscherKind<TEscherDgRecord, TEscherDataRecord> {
 public:
  TEscherDgRecord(const TEscherRecordHeader& aEscherHeader, TEscherDwgGroupCache* aDwgGroupCache,
                  TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent);
  ~TEscherDgRecord() override;
  static std::unique_ptr<TEscherDgRecord> CreateFromData(uint32_t csp, uint32_t cspidCur, int64_t FirstShapeId,
                                                         TEscherDwgGroupCache* aDwgGroupCache,
                                                         TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent);
  std::unique_ptr<TEscherRecord> DoCopyTo(TEscherDwgCache* NewDwgCache, int32_t RowOfs, int32_t ColOfs,
                                          TEscherSheetSizes* dSheet) const override;

  uint32_t ShapeCount() const;
  uint32_t MaxSpId() const;
  uint32_t IncMaxShapeId();
  void DecShapeCount();

 private:
  void SetShapeCount(uint32_t Value);
  void SetMaxSpId(uint32_t Value);
  TEscherDggRecord* Dgg() const;
};

// A shape's SP atom: shape id and flags; the instance is the shape type.
class TEscherSPRecord : public TEscherKind<TEscherSPRecord, TEscherDataRecord> {
 public:
  TEscherSPRecord(const TEscherRecordHeader& aEscherHeader, TEscherDwgGroupCache* aDwgGroupCache,
                  TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent);
  ~TEscherSPRecord() override;
  static std::unique_ptr<TEscherSPRecord> CreateFromData(uint16_t aPre, uint32_t aShapeId, uint32_t Flags,
                                                         TEscherDwgGroupCache* aDwgGroupCache,
                                                         TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent);
  std::unique_ptr<TEscherRecord> DoCopyTo(TEscherDwgCache* NewDwgCache, int32_t RowOfs, int32_t ColOfs,
                                          TEscherSheetSizes* dSheet) const override;

  // 0 until the shape id has been loaded.
  uint32_t ShapeId() const;

 private:
  void SetShapeId(uint32_t Value);

  TShapeLink<TEscherSPRecord, &TEscherSpContainerRecord::SP> fShape;
};

class TEscherSpgrContainerRecord : public TEscherKind<TEscherSpgrContainerRecord, TEscherContainerRecord> {
 public:
  TEscherSpgrContainerRecord(const TEscherRecordHeader& aEscherHeader, TEscherDwgGroupCache* aDwgGroupCache,
                             TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent);
  ~TEscherSpgrContainerRecord() override;
};


// Numbers the connector rules of a drawing; its instance is the rule count.
class TEscherSolverContainerRecord : public TEscherKind<TEscherSolverContainerRecord, TEscherContainerRecord> {
 public:
  TEscherSolverContainerRecord(const TEscherRecordHeader& aEscherHeader, TEscherDwgGroupCache* aDwgGroupCache,
                               TEscherDwgCache* aDwgCache, TEscherContainerRecord* aParent);
  ~TEscherSolverContainerRecord() override;

  void CheckMax(uint32_t aRuleId);
  uint32_t IncMaxRuleId();
  // A shape freed: every rule forgets it, and the rules it belonged to go.
  void DeleteRef(const TEscherSPRecord* aShape);
  // Once the drawing is loaded, the rules find their shapes.
  void FixPointers();
  // After a pass of shape copies, the rules of the copied shapes are copied.
  void ArrangeCopyRowsAndCols(TEscherSheetSizes* dSheet);
  void SaveToStream(TOle2File& DataStream, TBreakList& BreakList) override;

  uint32_t MaxRuleId = 0;
};

}  // namespace qm::gridxls
