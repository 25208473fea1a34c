// A sheet's drawing: the drop-down buttons of an automatic filter.
#include "gridxls/client_data_records.h"
#include "gridxls/drawing.h"
#include "gridxls/drawing_group.h"
#include "gridxls/escher_ids.h"
#include "gridxls/escher_opt.h"
#include "gridxls/obj_client.h"

namespace qm::gridxls {

namespace {

// A host control (shape type 201).
constexpr uint16_t kAutoFilterShapePre = 0x0C92;
// The button moves with its cell but keeps its size.
constexpr uint8_t kAutoFilterAnchorFlag = 1;

bool IsAutoFilterButton(const TEscherClientDataRecord& aAtom) {
  const auto* obj = dynamic_cast<const TMsObj*>(aAtom.ClientData());
  return obj != nullptr && obj->IsAutoFilter();
}

}  // namespace

void TDrawing::AddAutoFilter(int32_t Row, int32_t Col1, int32_t Col2, const TEscherSheetSizes* sSheet) {
  for (int32_t col = Col1; col <= Col2; ++col) AddAutoFilter(Row, col, sSheet);
}

void TDrawing::AddAutoFilter(int32_t Row, int32_t Col, const TEscherSheetSizes* sSheet) {
  GroupCache();
  FDrawingGroup->EnsureDwgGroup();
  if (!FDgContainer || !FRecordCache) CreateBasicDrawing();
  TEscherContainerRecord& patriarch = PatriarchOrRaise();
  TEscherDwgGroupCache& groupCache = GroupCache();
  TEscherDwgCache* cache = FRecordCache.get();

  // Built whole before it joins the patriarch: a failure frees what was
  // made for the button.
  auto shape = std::make_unique<TEscherSpContainerRecord>(TEscherRecordHeader{0x000F, escher::SpContainer, 0},
                                                          &groupCache, cache, &patriarch);
  TEscherRecordList& parts = shape->ContainedRecords();
  parts.Add(TEscherSPRecord::CreateFromData(kAutoFilterShapePre, cache->Dg->IncMaxShapeId(), kObjectShapeFlags,
                                            &groupCache, cache, shape.get()));
  parts.Add(TEscherOPTRecord::CreateFromDataAutoFilter(&groupCache, cache, shape.get()));
  TClientAnchor cell;
  cell.Flag = kAutoFilterAnchorFlag;
  cell.Col1 = static_cast<uint16_t>(Col);
  cell.Row1 = static_cast<uint16_t>(Row);
  cell.Col2 = static_cast<uint16_t>(Col + 1);
  cell.Row2 = static_cast<uint16_t>(Row + 1);
  parts.Add(TEscherClientAnchorRecord::CreateFromData(cell, &groupCache, cache, shape.get(), sSheet));
  auto clientData = TEscherClientDataRecord::CreateFromData(&groupCache, cache, shape.get());
  clientData->AssignClientData(TMsObj::CreateEmptyAutoFilter(cache->MaxObjId));
  parts.Add(std::move(clientData));
  patriarch.ContainedRecords().Add(std::move(shape));
}

void TDrawing::RemoveAutoFilter() {
  if (!FRecordCache) return;
  PatriarchOrRaise();
  for (int32_t i = FRecordCache->Obj.Count() - 1; i >= 0; --i) {
    // Removing a shape takes its atoms out of the cache.
    if (i >= FRecordCache->Obj.Count()) continue;
    TEscherClientDataRecord* atom = FRecordCache->Obj.Item(i);
    if (IsAutoFilterButton(*atom)) RemoveShapeOf(*atom);
  }
}

}  // namespace qm::gridxls
