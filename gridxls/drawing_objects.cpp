// A sheet's drawing: its pictures by index, new and deleted pictures,
// objects that follow inserted and deleted rows and columns, and the copy
// of a whole drawing for a copied sheet.
#include "gridxls/drawing.h"

#include <array>

#include "gridxls/client_data_records.h"
#include "gridxls/escher_opt.h"
#include "gridxls/obj_client.h"
#include "gridxls/rowcol_records.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// The upper twelve bits hold shape type 75 (0x04B), the lower four the record version 2.
constexpr uint16_t kPictureShapePre = 0x04B2;
constexpr std::u16string_view kIndexOutOfRange = u"Index out of range";

// A device-independent bitmap of one white pixel: what a picture without
// data shows.
constexpr std::array<uint8_t, 54> kEmptyBitmap = {
    0x28, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x12, 0x0B, 0x00, 0x00, 0x12, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

}  // namespace

// The old tree goes first, so copying from a drawing without a tree leaves this one empty.
void TDrawing::CopyFrom(const TDrawing& aDrawing, TEscherSheetSizes* dSheet) {
  Clear();
  if (!aDrawing.FDgContainer) return;
  GroupCache();
  ResetCache();
  // Marks left by an earlier copy of the source must be gone before a new one starts.
  aDrawing.FDgContainer->ClearCopiedTo();
  // With both offsets 0 the anchors keep their cells; each one with a recorded rectangle is then
  // fitted to the column widths and row heights of dSheet.
  FDgContainer = TEscherRecord::CopyTo(aDrawing.FDgContainer.get(), FRecordCache.get(), 0, 0, dSheet);
  FRecordCache->Shape.Sort();
  // Either drawing may lack a solver, so the source's highest rule id is passed on only when both
  // have one.
  if (FRecordCache->Solver != nullptr && aDrawing.FRecordCache && aDrawing.FRecordCache->Solver != nullptr)
    FRecordCache->Solver->CheckMax(aDrawing.FRecordCache->Solver->MaxRuleId);
}

// DrawingCount is 0 while there is no cache, so the range check also keeps the line after it from
// reaching through a null FRecordCache.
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
  // The lambda holds Data, DataType and Name by reference, so it may be called only while AddImage
  // is running.
  const auto properties = [&](TEscherDwgGroupCache* aDwgGroupCache, TEscherDwgCache* aDwgCache,
                              TEscherContainerRecord* aParent) {
    return TEscherOPTRecord::CreateFromDataImg(Data, DataType, Name, aDwgGroupCache, aDwgCache, aParent);
  };
  AddShape(kPictureShapePre, properties, aAnchor, &TMsObj::CreateEmptyImg, TShapeText::None, sSheet);
}

// FindRoot climbs to the top-level shape, so a record inside a group takes the whole group with
// it. Deleting frees the shape and all its records, aRecord included, and these leave the caches:
// callers must not touch aRecord afterwards and must expect cache counts to drop by more than one.
// A record whose root is not directly under the patriarch changes nothing.
void TDrawing::RemoveShapeOf(TEscherRecord& aRecord) {
  TEscherContainerRecord& patriarch = PatriarchOrRaise();
  TEscherRecord* shape = aRecord.FindRoot();
  const int32_t index = shape != nullptr ? patriarch.ContainedRecords().IndexOf(shape) : -1;
  if (index >= 0) patriarch.ContainedRecords().Delete(index);
}

// Without a cache the call does nothing, whereas with one a wrong index raises. Later pictures
// move down in number, so indexes held by a caller are out of date afterwards.
void TDrawing::DeleteImage(int32_t Index) {
  if (!FRecordCache) return;
  RemoveShapeOf(Picture(Index));
}

void TDrawing::AssignDrawing(int32_t Index, std::span<const uint8_t> Data, TXlsImgTypes DataType) {
  if (Data.empty()) {
    ClearImage(Index);
    return;
  }
  Picture(Index).ReplaceImg(Data, DataType);
}

void TDrawing::ClearImage(int32_t Index) { Picture(Index).ReplaceImg(kEmptyBitmap, TXlsImgTypes::xli_Bmp); }

void TDrawing::ArrangeInsertRowsAndCols(int32_t aRowPos, int32_t aRowCount, int32_t aColPos, int32_t aColCount,
                                        const TSheetInfo& SheetInfo, TEscherSheetSizes* dSheet) {
  if (!FRecordCache) return;
  // Anchors hold cells of this drawing's own sheet, so they move only if that is the sheet being
  // changed. The objects below are told in either case.
  if (SheetInfo.FormulaSheet == SheetInfo.InsSheet) {
    // A note has moved its comment box already.
    const auto boxes = CommentBoxes();
    for (int32_t i = 0; i < FRecordCache->Anchor.Count(); ++i) {
      TEscherClientAnchorRecord* anchor = FRecordCache->Anchor.Item(i);
      if (!boxes.contains(anchor->FindRoot()))
        anchor->ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo, false, dSheet);
    }
  }
  // Charts refer to cells of any sheet.
  FRecordCache->Obj.ArrangeInsertRowsAndCols(aRowPos, aRowCount, aColPos, aColCount, SheetInfo, false, dSheet);
}

void TDrawing::SaveObjectCoords(const TEscherSheetSizes* sSheet) {
  if (!FRecordCache) return;
  // Anchors with flag 0 record nothing, as they take both corners from their cells.
  for (int32_t i = FRecordCache->Anchor.Count() - 1; i >= 0; --i)
    FRecordCache->Anchor.Item(i)->SaveObjectCoords(sSheet);
}

void TDrawing::RestoreObjectCoords(const TEscherSheetSizes* dSheet) {
  if (!FRecordCache) return;
  // Comment boxes follow their notes, not a place on the sheet.
  const auto boxes = CommentBoxes();
  for (int32_t i = FRecordCache->Anchor.Count() - 1; i >= 0; --i)
    if (TEscherClientAnchorRecord* anchor = FRecordCache->Anchor.Item(i); !boxes.contains(anchor->FindRoot()))
      anchor->RestoreObjectCoords(dSheet);
}

void TDrawing::DeleteInside(int32_t FirstRow, int32_t LastRow, int32_t FirstCol, int32_t LastCol) {
  // A comment box goes with its note, never without it.
  const auto boxes = CommentBoxes();
  // Running from the end keeps the indexes still to be visited valid as anchors leave the cache.
  // The pointers in boxes stay good throughout, because no shape in that set is removed here.
  for (int32_t i = FRecordCache->Anchor.Count() - 1; i >= 0; --i) {
    // A group freed with its members takes several anchors at once.
    if (i >= FRecordCache->Anchor.Count()) continue;
    TEscherClientAnchorRecord* anchor = FRecordCache->Anchor.Item(i);
    if (anchor->AllowDelete(FirstRow, LastRow, FirstCol, LastCol) && !boxes.contains(anchor->FindRoot()))
      RemoveShapeOf(*anchor);
  }
}

// Callers must have checked FRecordCache. The set holds bare pointers to top-level shapes,
// compared by identity only, so it is built afresh for each operation and must not outlive a
// change that frees one of them. A group that contains a comment box is in the set as a whole.
std::unordered_set<const TEscherRecord*> TDrawing::CommentBoxes() const {
  std::unordered_set<const TEscherRecord*> boxes;
  for (int32_t i = 0; i < FRecordCache->Obj.Count(); ++i) {
    TEscherClientDataRecord* atom = FRecordCache->Obj.Item(i);
    // Client data may be absent or something other than a TMsObj, such as a chart; the cast gives
    // null for both.
    const auto* obj = dynamic_cast<const TMsObj*>(atom->ClientData());
    if (obj != nullptr && obj->IsNote()) boxes.insert(atom->FindRoot());
  }
  return boxes;
}

void TDrawing::CopyInside(int32_t FirstRow, int32_t LastRow, int32_t FirstCol, int32_t LastCol, int32_t RowOfs,
                          int32_t ColOfs, TEscherSheetSizes* dSheet) {
  // Every pass makes its own copies, so the marks of the pass before are dropped first.
  FDgContainer->ClearCopiedTo();
  // The copies join the anchor cache; only what was there before is copied.
  // Comment boxes are copied by their notes.
  const auto boxes = CommentBoxes();
  const int32_t present = FRecordCache->Anchor.Count();
  for (int32_t i = 0; i < present; ++i) {
    TEscherClientAnchorRecord* anchor = FRecordCache->Anchor.Item(i);
    if (anchor->AllowCopy(FirstRow, LastRow, FirstCol, LastCol) && !boxes.contains(anchor->FindRoot()))
      anchor->CopyDwg(RowOfs, ColOfs, dSheet);
  }
  // The solver's rules come last, when all the shapes of this pass have been copied.
  if (FRecordCache->Solver != nullptr) FRecordCache->Solver->ArrangeCopyRowsAndCols(dSheet);
}

// Room is made first, then each copy is taken from where the block now lies. Rows 2 to 4 copied
// twice to row 10 give height 3 and rowsIn 6; the source stays at row 2 and the offsets 8 and 11
// fill rows 10 to 12 and 13 to 15. Copied to row 2 instead, the source moves to row 8 and the
// offsets -6 and -3 fill rows 2 to 4 and 5 to 7.
void TDrawing::InsertAndCopyRowsAndCols(int32_t FirstRow, int32_t LastRow, int32_t DestRow, int32_t aRowCount,
                                        int32_t FirstCol, int32_t LastCol, int32_t DestCol, int32_t aColCount,
                                        const TSheetInfo& SheetInfo, TEscherSheetSizes* dSheet) {
  if (!FDgContainer || !FRecordCache) return;
  const int32_t height = LastRow - FirstRow + 1;
  const int32_t width = LastCol - FirstCol + 1;
  // A zero or negative count inserts nothing, and the matching copy loop does not run either.
  const int32_t rowsIn = aRowCount > 0 ? aRowCount * height : 0;
  const int32_t colsIn = aColCount > 0 ? aColCount * width : 0;
  ArrangeInsertRowsAndCols(DestRow, rowsIn, DestCol, colsIn, SheetInfo, dSheet);
  // A block at or after the inserted space has moved with it.
  const int32_t sourceRow = FirstRow < DestRow ? FirstRow : FirstRow + rowsIn;
  for (int32_t k = 0; k < aRowCount; ++k)
    CopyInside(sourceRow, sourceRow + height - 1, 0, kSheetColumns, DestRow + k * height - sourceRow, 0, dSheet);
  const int32_t sourceCol = FirstCol < DestCol ? FirstCol : FirstCol + colsIn;
  // These passes span every row and come after the row copies, so objects just copied by rows can
  // be copied again by columns.
  for (int32_t k = 0; k < aColCount; ++k)
    CopyInside(0, kSheetRows, sourceCol, sourceCol + width - 1, 0, DestCol + k * width - sourceCol, dSheet);
}

void TDrawing::DeleteRows(int32_t aRow, int32_t aCount, const TSheetInfo& SheetInfo, TEscherSheetSizes* dSheet) {
  if (!FRecordCache) return;
  // Deletion must come before the move, while anchors still carry their old rows. For aRow 5 and
  // aCount 3 it covers rows 5 to 7, and the move then gets a count of -3.
  DeleteInside(aRow, aRow + aCount - 1, 0, kSheetColumns);
  ArrangeInsertRowsAndCols(aRow, -aCount, 0, 0, SheetInfo, dSheet);
}

void TDrawing::DeleteCols(int32_t aCol, int32_t aCount, const TSheetInfo& SheetInfo, TEscherSheetSizes* dSheet) {
  if (!FRecordCache) return;
  // The row range spans the whole sheet, so only the columns decide which objects go.
  DeleteInside(0, kSheetRows, aCol, aCol + aCount - 1);
  ArrangeInsertRowsAndCols(0, 0, aCol, -aCount, SheetInfo, dSheet);
}

}  // namespace qm::gridxls
