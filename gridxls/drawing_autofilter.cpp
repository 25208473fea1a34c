// A sheet's drawing: the drop-down buttons of an automatic filter.
#include "gridxls/client_data_records.h"
#include "gridxls/drawing.h"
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
  TClientAnchor cell;
  cell.Flag = kAutoFilterAnchorFlag;
  cell.Col1 = static_cast<uint16_t>(Col);
  cell.Row1 = static_cast<uint16_t>(Row);
  cell.Col2 = static_cast<uint16_t>(Col + 1);
  cell.Row2 = static_cast<uint16_t>(Row + 1);
  AddShape(kAutoFilterShapePre, &TEscherOPTRecord::CreateFromDataAutoFilter, cell, &TMsObj::CreateEmptyAutoFilter,
           TShapeText::None, sSheet);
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
