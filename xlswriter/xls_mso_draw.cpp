// The pictures and shapes of TMSOData and their numbering for writing.
#include "xlswriter/xls_mso_draw.h"

#include <algorithm>

#include "xlswriter/xls_error.h"
#include "xlswriter/xls_mso_draw_picture.h"
#include "xlswriter/xls_text.h"

namespace qm::xlswriter {

// Collects the pictures and shapes of a workbook and numbers the shapes sheet by sheet for
// writing. A picture is registered first, and its index then ties image shapes to it; comment
// shapes need no picture. TMSOData owns both lists, while the shape map only points into the
// shapes and is filled by PrepareWriteMSOData. Shapes added after that call stay out of the map
// until it runs again.
void TMSOShapeMap::Clear() {
  FSheets.clear();
  MaxSPID = 0;
  MaxSheetIndex = -1;
  ClustersCount = 0;
}

void TMSOShapeMap::Add(TMSOShape& AShape) {
  const auto Sheet = static_cast<size_t>(AShape.SheetIndex);
  // A gap in the sheet numbers leaves empty lists behind, which ClustersCount does not count: a
  // first shape on sheet 2 makes three lists but one cluster.
  if (Sheet >= FSheets.size()) FSheets.resize(Sheet + 1);
  std::vector<TMSOShape*>& Shapes = FSheets[Sheet];
  if (Shapes.empty()) ++ClustersCount;
  Shapes.push_back(&AShape);
  const auto Number = static_cast<uint32_t>(Shapes.size());
  // Each sheet's numbers start from its own multiple of 1024: the first shape of sheet 0 gets
  // 1025, the third of sheet 2 gets 3075. The object id is the position within the sheet, from 1.
  AShape.SPID = 1024 * (static_cast<uint32_t>(AShape.SheetIndex) + 1) + Number;
  AShape.ObjectID = static_cast<int32_t>(Number);
  if (AShape.SPID > MaxSPID) MaxSPID = AShape.SPID;
  if (AShape.SheetIndex > MaxSheetIndex) MaxSheetIndex = AShape.SheetIndex;
}

const std::vector<TMSOShape*>& TMSOShapeMap::SheetShapes(int32_t ASheetIndex) const {
  // Static because the method returns a reference, which must outlive the call.
  static const std::vector<TMSOShape*> None;
  if (ASheetIndex < 0 || static_cast<size_t>(ASheetIndex) >= FSheets.size()) return None;
  return FSheets[static_cast<size_t>(ASheetIndex)];
}

TMSOData::TMSOData() = default;
TMSOData::~TMSOData() = default;

const TMSOBLIP& TMSOData::BLIP(int32_t Index) const {
  if (Index < 0 || Index >= BLIPCount()) throw EListError(Index);
  return *FBLIPs[static_cast<size_t>(Index)];
}

const TMSOShape& TMSOData::Shape(int32_t Index) const {
  if (Index < 0 || Index >= ShapesCount()) throw EListError(Index);
  return *FShapes[static_cast<size_t>(Index)];
}

void TMSOData::AddBLIPData(const std::string& AFileName, const TEasyStream* AImageData, int32_t& BLIPID,
                           int32_t& OriginalWidthPx, int32_t& OriginalHeightPx) {
  const std::u16string FileName = AnsiToWide(AFileName);
  const auto Reuse = [&](int32_t Index) {
    const TMSOBLIP& Found = *FBLIPs[static_cast<size_t>(Index)];
    BLIPID = Index;
    OriginalWidthPx = Found.OriginalWidthPx;
    OriginalHeightPx = Found.OriginalHeightPx;
  };
  // A known name is answered before the file is opened, so a file that changed since its first
  // registration is not read again.
  if (!FileName.empty()) {
    for (int32_t Index = 0; Index < BLIPCount(); ++Index)
      if (FBLIPs[static_cast<size_t>(Index)]->FileName == FileName) return Reuse(Index);
  }
  std::string Given;
  if (!FileName.empty()) Given = MSOReadPictureFile(AFileName);
  else if (AImageData != nullptr) Given.assign(AImageData->Bytes().begin(), AImageData->Bytes().end());
  // With neither a name nor data, Given is empty and this throws as an unsupported format. A throw
  // here leaves FBLIPs as it was.
  TMSOStoredPicture Stored = MSOStorePicture(Given);
  // Stored bytes are compared, not given ones, so two bitmaps that differ only in their file
  // header share one entry. Named pictures are candidates too.
  if (FileName.empty()) {
    for (int32_t Index = 0; Index < BLIPCount(); ++Index) {
      const auto& Bytes = FBLIPs[static_cast<size_t>(Index)]->ImageData.Bytes();
      if (Bytes.size() == Stored.Bytes.size() && std::equal(Bytes.begin(), Bytes.end(), Stored.Bytes.begin(),
                                                            [](uint8_t A, char B) { return A == static_cast<uint8_t>(B); }))
        return Reuse(Index);
    }
  }
  auto Picture = std::make_unique<TMSOBLIP>();
  Picture->BLIPType = Stored.BLIPType;
  Picture->FileName = FileName;
  Picture->OriginalWidthPx = Stored.WidthPx;
  Picture->OriginalHeightPx = Stored.HeightPx;
  Picture->ImageData.WriteBytes(Stored.Bytes.data(), static_cast<int32_t>(Stored.Bytes.size()));
  FBLIPs.push_back(std::move(Picture));
  Reuse(BLIPCount() - 1);
}

void TMSOData::AddShapeImage(int32_t ASheetIndex, int32_t BLIPID, const TMSOClientAnchor& AAnchor) {
  if (ASheetIndex < 0) throw EListError(ASheetIndex);
  if (BLIPID < 0 || BLIPID >= BLIPCount()) throw EListError(BLIPID);
  auto Shape = std::make_unique<TMSOShapeImage>();
  Shape->SheetIndex = ASheetIndex;
  Shape->Anchor = AAnchor;
  // A provisional id, counted over all sheets; TMSOShapeMap::Add replaces it with the number
  // within the sheet.
  Shape->ObjectID = ShapesCount();
  Shape->BLIPID = BLIPID;
  // Counts placements, not registrations: AddBLIPData leaves RefCount alone, even when it reuses a
  // picture.
  ++FBLIPs[static_cast<size_t>(BLIPID)]->RefCount;
  FShapes.push_back(std::move(Shape));
}

void TMSOData::AddShapeComment(int32_t ASheetIndex, int32_t LinkedToRow, int32_t LinkedToColumn,
                               const std::u16string& Text, const std::u16string& Author,
                               const std::string& RichFormat, const TMSOClientAnchor& AAnchor) {
  if (ASheetIndex < 0) throw EListError(ASheetIndex);
  // The text object counts both in 16 bits.
  if (Text.size() > UINT16_MAX || RichFormat.size() > UINT16_MAX)
    throw EXLSError(TXLSErrorCode::EXLS_BADCELLVALUE);
  auto Shape = std::make_unique<TMSOShapeComment>();
  Shape->SheetIndex = ASheetIndex;
  Shape->Anchor = AAnchor;
  Shape->ObjectID = ShapesCount();
  Shape->LinkedToRow = LinkedToRow;
  Shape->LinkedToColumn = LinkedToColumn;
  Shape->Text = Text;
  Shape->Author = Author;
  Shape->RichFormat = RichFormat;
  FShapes.push_back(std::move(Shape));
}

void TMSOData::PrepareWriteMSOData() {
  // Without this a second call would list every shape twice and give it a higher number.
  FShapeMap.Clear();
  for (const auto& Shape : FShapes) FShapeMap.Add(*Shape);
}

}  // namespace qm::xlswriter
