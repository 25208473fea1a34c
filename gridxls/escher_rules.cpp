// Solver rules following the shapes they name.
#include "gridxls/escher_rules.h"

#include "gridxls/biff_fields.h"
#include "gridxls/escher_caches.h"
#include "gridxls/escher_ids.h"

namespace qm::gridxls {

namespace {

// Keeps two parallel views of the shapes a rule names: the ids in Data, which are saved, and the
// pointers in fShapes. FixPointers builds the pointers from the ids, so the drawing's shapes must
// be registered first. Deleting and copying then change both views together. A copy finds its
// shapes through CopiedTo, so shapes must be copied before their rule.
constexpr int32_t kFirstShapePos = 4;

}  // namespace

// A connector with three shapes needs 4 + 4 * 3 = 16 bytes; with fewer, its ids read as 0 and id
// writes are dropped.
bool TRuleRecord::Complete() const {
  return static_cast<int32_t>(Data.size()) >= kFirstShapePos + 4 * ShapeCount();
}

uint32_t TRuleRecord::RuleId() const { return Data.size() >= 4 ? GetCardinal(Data, 0) : 0; }

uint32_t TRuleRecord::ShapeIdAt(int32_t Index) const {
  return Complete() ? GetCardinal(Data, kFirstShapePos + 4 * Index) : 0;
}

void TRuleRecord::SetShapeIdAt(int32_t Index, uint32_t Value) {
  if (Complete()) SetCardinal(Data, kFirstShapePos + 4 * Index, Value);
}

TEscherSPRecord* TRuleRecord::Shape(int32_t Index) const {
  return Index < static_cast<int32_t>(fShapes.size()) ? fShapes[static_cast<std::size_t>(Index)] : nullptr;
}

void TRuleRecord::FixPointers() {
  if (DwgCache == nullptr) return;
  if (DwgCache->Solver != nullptr) DwgCache->Solver->CheckMax(RuleId());
  fShapes.assign(static_cast<std::size_t>(ShapeCount()), nullptr);
  for (int32_t i = 0; i < ShapeCount(); ++i) {
    int32_t at = 0;
    if (ShapeIdAt(i) != 0 && DwgCache->Shape.Find(ShapeIdAt(i), at))
      fShapes[static_cast<std::size_t>(i)] = DwgCache->Shape.Item(at);
  }
}

// Scans on after a match, since one shape may fill several places. A connector (own index 2) that
// loses only shape 0 keeps its rule, with id 0 there. An own shape that never resolved also gives
// true, whatever aShape is.
bool TRuleRecord::DeleteRef(const TEscherSPRecord* aShape) {
  for (std::size_t i = 0; i < fShapes.size(); ++i)
    if (fShapes[i] == aShape) {
      fShapes[i] = nullptr;
      SetShapeIdAt(static_cast<int32_t>(i), 0);
    }
  return Shape(OwnShape()) == nullptr;
}

std::unique_ptr<TEscherRecord> TRuleRecord::DoCopyTo(TEscherDwgCache* NewDwgCache, int32_t RowOfs, int32_t ColOfs,
                                                     TEscherSheetSizes* dSheet) const {
  std::unique_ptr<TEscherRecord> copy = TEscherDataRecordBase::DoCopyTo(NewDwgCache, RowOfs, ColOfs, dSheet);
  auto& rule = static_cast<TRuleRecord&>(*copy);
  rule.fShapes.assign(fShapes.size(), nullptr);
  for (std::size_t i = 0; i < fShapes.size(); ++i) {
    if (fShapes[i] == nullptr) continue;
    // A shape that was not copied leaves null and id 0, so the copy never refers back to the
    // source's shape.
    auto* copied = dynamic_cast<TEscherSPRecord*>(fShapes[i]->CopiedTo);
    rule.fShapes[i] = copied;
    rule.SetShapeIdAt(static_cast<int32_t>(i), copied != nullptr ? copied->ShapeId() : 0);
  }
  if (DwgCache != nullptr && DwgCache->Solver != nullptr && rule.Data.size() >= 4)
    SetCardinal(rule.Data, 0, DwgCache->Solver->IncMaxRuleId());
  return copy;
}

void TRuleRecord::ArrangeCopyRowsAndCols(TEscherSheetSizes* dSheet) {
  TEscherSPRecord* own = Shape(OwnShape());
  // Copying only a connector's end shapes adds no rule; the connector itself must have been
  // copied.
  if (own == nullptr || own->CopiedTo == nullptr || DwgCache == nullptr || DwgCache->Solver == nullptr) return;
  TEscherSolverContainerRecord& solver = *DwgCache->Solver;
  std::unique_ptr<TEscherRecord> copy = TEscherRecord::CopyTo(this, DwgCache, 0, 0, dSheet);
  copy->FParent = &solver;
  solver.ContainedRecords().Add(std::move(copy));
}

}  // namespace qm::gridxls
