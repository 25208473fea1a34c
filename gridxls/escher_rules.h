// The rules of a drawing's solver container that tie shapes together: a
// connector rule names the shapes its connector line joins, an arc or a
// callout rule the shape it belongs to. Shapes are named by shape id; the
// rules keep those references right when shapes are freed or copied. An
// align rule, which the engine does not interpret, stays a plain record
// and is written back as read.
#pragma once

#include <cstdint>
#include <vector>

#include "gridxls/escher_record.h"

namespace qm::gridxls {

class TEscherSPRecord;

namespace escher {
inline constexpr uint16_t ConnectorRule = 0xF012;
inline constexpr uint16_t ArcRule = 0xF014;
inline constexpr uint16_t CalloutRule = 0xF017;
}  // namespace escher

// Data: the rule id, then 32-bit shape ids at fixed places; one of them
// is the rule's own shape (the connector, the arc, the callout).
class TRuleRecord : public TEscherDataRecordBase {
 public:
  using TEscherDataRecordBase::TEscherDataRecordBase;

  uint32_t RuleId() const;
  uint32_t ShapeIdAt(int32_t Index) const;
  TEscherSPRecord* Shape(int32_t Index) const;
  // Clears the references to aShape; true when the rule's own shape is
  // gone and the rule must go too.
  bool DeleteRef(const TEscherSPRecord* aShape);
  // Resolves the shape ids once the drawing is loaded; an id without a
  // shape leaves no reference.
  void FixPointers();
  // When the rule's own shape has just been copied, a copy of the rule,
  // on the copied shapes, joins the solver.
  void ArrangeCopyRowsAndCols(TEscherSheetSizes* dSheet);
  std::unique_ptr<TEscherRecord> DoCopyTo(TEscherDwgCache* NewDwgCache, int32_t RowOfs, int32_t ColOfs,
                                          TEscherSheetSizes* dSheet) const override;

 protected:
  virtual int32_t ShapeCount() const = 0;
  virtual int32_t OwnShape() const = 0;

 private:
  bool Complete() const;
  void SetShapeIdAt(int32_t Index, uint32_t Value);

  std::vector<TEscherSPRecord*> fShapes;  // not owned
};

// Shapes 'A' (start), 'B' (end) and 'C' (the connector itself).
class TEscherConnectorRuleRecord final : public TEscherKind<TEscherConnectorRuleRecord, TRuleRecord> {
 public:
  using TEscherKind::TEscherKind;

 protected:
  int32_t ShapeCount() const override { return 3; }
  int32_t OwnShape() const override { return 2; }
};

class TEscherArcRuleRecord final : public TEscherKind<TEscherArcRuleRecord, TRuleRecord> {
 public:
  using TEscherKind::TEscherKind;

 protected:
  int32_t ShapeCount() const override { return 1; }
  int32_t OwnShape() const override { return 0; }
};

class TEscherCalloutRuleRecord final : public TEscherKind<TEscherCalloutRuleRecord, TRuleRecord> {
 public:
  using TEscherKind::TEscherKind;

 protected:
  int32_t ShapeCount() const override { return 1; }
  int32_t OwnShape() const override { return 0; }
};

}  // namespace qm::gridxls
