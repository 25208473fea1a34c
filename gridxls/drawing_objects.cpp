// A sheet's drawing: its pictures by index, new and deleted pictures,
// objects that follow inserted and deleted rows and columns, and the copy
// of a whole drawing for a copied sheet.
#include "gridxls/drawing.h"

#include <array>

#include "gridxls/client_data_records.h"
#include "gridxls/drawing_group.h"
#include "gridxls/escher_ids.h"
#include "gridxls/escher_opt.h"
#include "gridxls/obj_client.h"
#include "gridxls/rowcol_records.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

constexpr uint16_t kPictureShapePre = 0x04B2;
constexpr std::u16string_view kIndexOutOfRange = u"Index out of range";

// A device-independent bitmap of one white pixel: what a picture without
// data shows.
constexpr std::array<uint8_t, 54> kEmptyBitmap = {
    0x28, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x12, 0x0B, 0x00, 0x00, 0x12, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

}  // namespace

void TDrawing::CopyFrom(const TDrawing& aDrawing, TEscherSheetSizes* dSheet) {
  Clear();
  if (!aDrawing.FDgContainer) return;
  GroupCache();
  ResetCache();
  aDrawing.FDgContainer->ClearCopiedTo();
  FDgContainer = TEscherRecord::CopyTo(aDrawing.FDgContainer.get(), FRecordCache.get(), 0, 0, dSheet);
  FRecordCache->Shape.Sort();
  if (FRecordCache->Solver != nullptr && aDrawing.FRecordCache && aDrawing.FRecordCache->Solver != nullptr)
    FRecordCache->Solver->CheckMax(aDrawing.FRecordCache->Solver->MaxRuleId);
}

TEscherOPTRecord& TDrawing::Picture(int32_t Index) const {
  if (Index < 0 || Index >= DrawingCount()) RaiseXls(kIndexOutOfRange);
  return *FRecordCache->Blip.Item(Index);
}

TClientAnchor TDrawing::GetAnchor(int32_t Index) const { return Picture(Index).GetAnchor(); }

void TDrawing::SetAnchor(int32_t Index, const TClientAnchor& aAnchor, const TEscherSheetSizes* sSheet) {
  Picture(Index).SetAnchor(aAnchor, sSheet);
}

void TDrawing::GetDrawingFromStream(int32_t Index, platform::TStream& Data, TXlsImgTypes& DataType) const {
  Picture(Index).GetImageFromStream(Data, DataType);
}

std::u16string TDrawing::GetDrawingName(int32_t Index) const { return Picture(Index).ShapeName(); }

int32_t TDrawing::GetDrawingRow(int32_t Index) const { return Picture(Index).Row(); }

void TDrawing::AddImage(std::span<const uint8_t> Data, TXlsImgTypes DataType, std::u16string_view Name,
                        const TClientAnchor& aAnchor, const TEscherSheetSizes* sSheet) {
  if (Data.empty()) {
    Data = kEmptyBitmap;
    DataType = TXlsImgTypes::xli_Bmp;
  }
  GroupCache();
  FDrawingGroup->EnsureDwgGroup();
  if (!FDgContainer || !FRecordCache) CreateBasicDrawing();
  TEscherContainerRecord& patriarch = PatriarchOrRaise();
  TEscherDwgGroupCache& groupCache = GroupCache();
  TEscherDwgCache* cache = FRecordCache.get();

  // Built whole before it joins the patriarch, as a comment is.
  auto shape = std::make_unique<TEscherSpContainerRecord>(TEscherRecordHeader{0x000F, escher::SpContainer, 0},
                                                          &groupCache, cache, &patriarch);
  TEscherRecordList& parts = shape->ContainedRecords();
  parts.Add(TEscherSPRecord::CreateFromData(kPictureShapePre, cache->Dg->IncMaxShapeId(), kObjectShapeFlags,
                                            &groupCache, cache, shape.get()));
  parts.Add(TEscherOPTRecord::CreateFromDataImg(Data, DataType, Name, &groupCache, cache, shape.get()));
  parts.Add(TEscherClientAnchorRecord::CreateFromData(aAnchor, &groupCache, cache, shape.get(), sSheet));
  auto clientData = TEscherClientDataRecord::CreateFromData(&groupCache, cache, shape.get());
  clientData->AssignClientData(TMsObj::CreateEmptyImg(cache->MaxObjId));
  parts.Add(std::move(clientData));
  patriarch.ContainedRecords().Add(std::move(shape));
}

void TDrawing::RemoveShapeOf(TEscherRecord& aRecord) {
  TEscherContainerRecord& patriarch = PatriarchOrRaise();
  TEscherRecord* shape = aRecord.FindRoot();
  const int32_t index = shape != nullptr ? patriarch.ContainedRecords().IndexOf(shape) : -1;
  if (index >= 0) patriarch.ContainedRecords().Delete(index);
}

void TDrawing::DeleteImage(int32_t Index) {
  if (!FRecordCache) return;
  RemoveShapeOf(Picture(Index));
}

void TDrawing::ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                        const TSheetInfo& SheetInfo, TEscherSheetSizes* dSheet) {
  if (!FRecordCache) return;
  if (SheetInfo.FormulaSheet == SheetInfo.InsSheet)
    FRecordCache->Anchor.ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo, false, dSheet);
  // Charts refer to cells of any sheet.
  FRecordCache->Obj.ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo, false, dSheet);
}

void TDrawing::DeleteInside(int32_t FirstRow, int32_t LastRow, int32_t FirstCol, int32_t LastCol) {
  for (int32_t i = FRecordCache->Anchor.Count() - 1; i >= 0; --i) {
    // A group freed with its members takes several anchors at once.
    if (i >= FRecordCache->Anchor.Count()) continue;
    TEscherClientAnchorRecord* anchor = FRecordCache->Anchor.Item(i);
    if (anchor->AllowDelete(FirstRow, LastRow, FirstCol, LastCol)) RemoveShapeOf(*anchor);
  }
}

void TDrawing::DeleteRows(int32_t aRow, int32_t aCount, const TSheetInfo& SheetInfo, TEscherSheetSizes* dSheet) {
  if (!FRecordCache) return;
  DeleteInside(aRow, aRow + aCount - 1, 0, kSheetColumns);
  ArrangeInsertRowsAndCols(aRow, -aCount, 0, 0, SheetInfo, dSheet);
}

void TDrawing::DeleteCols(int32_t aCol, int32_t aCount, const TSheetInfo& SheetInfo, TEscherSheetSizes* dSheet) {
  if (!FRecordCache) return;
  DeleteInside(0, kSheetRows, aCol, aCol + aCount - 1);
  ArrangeInsertRowsAndCols(0, 0, aCol, -aCount, SheetInfo, dSheet);
}

}  // namespace qm::gridxls
