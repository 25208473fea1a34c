// The pictures of a sheet: their placement, kind and files.
#include "xlswriter/xls_images.h"

#include "xlswriter/xls_error.h"
#include "xlswriter/xls_mso_draw.h"
#include "xlswriter/xls_mso_draw_picture.h"

namespace qm::xlswriter {

namespace {

// Holds a sheet's list of pictures and works out what kind each one is. The adding methods come in
// pairs, where the plain variant calls the stretching one with neutral values, and they all end in
// AddItem, which puts the finished image in the list. A picture's content is either a file name,
// read again whenever its bytes are needed, or a private copy of part of a stream made at the time
// of adding. The kind is not determined on adding but on the first call of ImageType, which looks
// at the bytes and remembers a successful result; SaveAs relies on it for the extension.
TXLSImageType TypeOfBLIP(int32_t ABLIPType) {
  switch (ABLIPType) {
    case kBLIPEMF: return TXLSImageType::xlimgEMF;
    case kBLIPWMF: return TXLSImageType::xlimgWMF;
    case kBLIPJPEG: return TXLSImageType::xlimgJPG;
    case kBLIPPNG: return TXLSImageType::xlimgPNG;
    case kBLIPDIB: return TXLSImageType::xlimgBMP;
    default: return TXLSImageType::xlimgNone;
  }
}

// An unknown type gives an empty string rather than an error, so SaveAs can append the result
// unconditionally.
const char* ExtensionOf(TXLSImageType AType) {
  switch (AType) {
    case TXLSImageType::xlimgBMP: return ".bmp";
    case TXLSImageType::xlimgJPG: return ".jpg";
    case TXLSImageType::xlimgPNG: return ".png";
    case TXLSImageType::xlimgWMF: return ".wmz";
    case TXLSImageType::xlimgEMF: return ".emz";
    default: return "";
  }
}

// AStreamBytesToRead bytes of AStream from AStreamPositionFrom; 0 bytes
// take the whole stream from its start.
std::unique_ptr<TEasyStream> CopyFromStream(platform::TStream& AStream, int32_t AStreamPositionFrom,
                                            int32_t AStreamBytesToRead) {
  // Both values are widened to 64 bits because the size of the whole stream may replace the count
  // below.
  int64_t From = AStreamPositionFrom;
  int64_t Count = AStreamBytesToRead;
  // A zero count also discards the given position: position 100 with count 0 reads from byte 0,
  // not from 100.
  if (Count == 0) {
    From = 0;
    Count = AStream.Size();
  }
  // A negative count would turn into a huge size_t, so it is allocated as zero here and rejected
  // by the check that follows.
  std::string Bytes(static_cast<size_t>(Count < 0 ? 0 : Count), '\0');
  // The tests run left to right and stop at the first failure, so nothing is read unless the seek
  // to From has succeeded.
  if (Count < 0 || From < 0 || !AStream.Seek(From) || !AStream.Read(Bytes.data(), Bytes.size()))
    throw Exception("Stream read error");
  auto Copy = std::make_unique<TEasyStream>();
  Copy->WriteBytes(Bytes.data(), static_cast<int32_t>(Bytes.size()));
  return Copy;
}

}  // namespace

// The pixel offsets and sizes keep their default of 0, and the picture kind keeps its default of
// 1.
TXLSImage::TXLSImage(std::string AFileName, int32_t ALeftColumn, int32_t ATopRow, int32_t ARightColumn,
                     int32_t ABottomRow)
    : FFileName(std::move(AFileName)),
      FLeftColumn(ALeftColumn),
      FTopRow(ATopRow),
      FRightColumn(ARightColumn),
      FBottomRow(ABottomRow) {}

std::unique_ptr<TXLSImage> TXLSImage::CreateFromStream(std::unique_ptr<TEasyStream> Stream, int32_t ALeftColumn,
                                                       int32_t ATopRow, int32_t ARightColumn,
                                                       int32_t ABottomRow) {
  // Built through the file constructor with an empty name; what makes it a memory picture is
  // FImageData, which PictureBytes tests first.
  auto Image = std::make_unique<TXLSImage>(std::string(), ALeftColumn, ATopRow, ARightColumn, ABottomRow);
  Image->FImageData = std::move(Stream);
  // Replaces the default of 1, which is meant for pictures made by the public constructor.
  Image->FBLIPType = 0;
  return Image;
}

std::unique_ptr<TXLSImage> TXLSImage::CreatePx(std::string AFileName, int32_t ALeftColumn, int32_t ATopRow,
                                               int32_t ALeftColumnOffsetPx, int32_t ATopRowOffsetPx,
                                               int32_t AStretchToWidthPx, int32_t AStretchToHeightPx) {
  // With both far corners set to kImageNotStretched the picture is tied to its left-top cell only,
  // and the pixel fields below decide its place and size.
  auto Image = std::make_unique<TXLSImage>(std::move(AFileName), ALeftColumn, ATopRow, kImageNotStretched,
                                           kImageNotStretched);
  Image->FLeftColumnOffsetPx = ALeftColumnOffsetPx;
  Image->FTopRowOffsetPx = ATopRowOffsetPx;
  Image->FStretchToWidthPx = AStretchToWidthPx;
  Image->FStretchToHeightPx = AStretchToHeightPx;
  Image->FBLIPType = 0;
  return Image;
}

std::unique_ptr<TXLSImage> TXLSImage::CreateFromStreamPx(std::unique_ptr<TEasyStream> Stream, int32_t ALeftColumn,
                                                         int32_t ATopRow, int32_t ALeftColumnOffsetPx,
                                                         int32_t ATopRowOffsetPx, int32_t AStretchToWidthPx,
                                                         int32_t AStretchToHeightPx) {
  // CreatePx sets up the placement and the kind of 0; only the source of the bytes differs, so the
  // stream is attached afterwards.
  auto Image = CreatePx(std::string(), ALeftColumn, ATopRow, ALeftColumnOffsetPx, ATopRowOffsetPx,
                        AStretchToWidthPx, AStretchToHeightPx);
  Image->FImageData = std::move(Stream);
  return Image;
}

// Memory data takes precedence over the file name. A file picture is read anew at each call, so
// its file must still be there when the bytes are asked for, not just when the picture is added.
std::string TXLSImage::PictureBytes() const {
  if (FImageData) return std::string(FImageData->Bytes().begin(), FImageData->Bytes().end());
  return MSOReadPictureFile(FFileName);
}

TXLSImageType TXLSImage::ImageType() {
  // xlimgNone doubles as "not determined yet", so a recognised kind is computed once, while
  // unrecognised bytes are examined again at the next call.
  if (FImageType == TXLSImageType::xlimgNone) {
    FBLIPType = MSOPictureKind(PictureBytes());
    FImageType = TypeOfBLIP(FBLIPType);
  }
  return FImageType;
}

void TXLSImage::SaveAs(const std::string& AFileName, bool AutoExtension) {
  // The bytes are in memory before the target is written, so a file picture can be saved over its
  // own source.
  const std::string Bytes = PictureBytes();
  const std::string Target = AutoExtension ? AFileName + ExtensionOf(ImageType()) : AFileName;
  MSOSavePicture(Target, Bytes);
}

// The reference stays good while further pictures are added, because the list holds pointers; it
// ends when that picture is deleted or the list is cleared.
const TXLSImage& TXLSImages::Item(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(Index);
  return *FItems[static_cast<size_t>(Index)];
}

TXLSImage& TXLSImages::Item(int Index) {
  if (Index < 0 || Index >= Count()) throw EListError(Index);
  return *FItems[static_cast<size_t>(Index)];
}

void TXLSImages::Add(const std::string& AFileName, int32_t ALeftColumn, int32_t ATopRow) {
  // Passing kImageNotStretched for both corners gives a picture that is anchored but covers no
  // rectangle.
  AddStretch(AFileName, ALeftColumn, ATopRow, kImageNotStretched, kImageNotStretched);
}

void TXLSImages::AddStretch(const std::string& AFileName, int32_t ALeftColumn, int32_t ATopRow,
                            int32_t ARightColumn, int32_t ABottomRow) {
  AddItem(std::make_unique<TXLSImage>(AFileName, ALeftColumn, ATopRow, ARightColumn, ABottomRow));
}

void TXLSImages::AddPx(const std::string& AFileName, int32_t ALeftColumn, int32_t ATopRow,
                       int32_t ALeftColumnOffsetPx, int32_t ATopRowOffsetPx) {
  // A width and height of 0 keep the picture's own size.
  AddStretchPx(AFileName, ALeftColumn, ATopRow, ALeftColumnOffsetPx, ATopRowOffsetPx, 0, 0);
}

void TXLSImages::AddStretchPx(const std::string& AFileName, int32_t ALeftColumn, int32_t ATopRow,
                              int32_t ALeftColumnOffsetPx, int32_t ATopRowOffsetPx, int32_t AStretchToWidthPx,
                              int32_t AStretchToHeightPx) {
  AddItem(TXLSImage::CreatePx(AFileName, ALeftColumn, ATopRow, ALeftColumnOffsetPx, ATopRowOffsetPx,
                              AStretchToWidthPx, AStretchToHeightPx));
}

void TXLSImages::AddFromStream(platform::TStream& AStream, int32_t AStreamPositionFrom,
                               int32_t AStreamBytesToRead, int32_t ALeftColumn, int32_t ATopRow) {
  AddStretchFromStream(AStream, AStreamPositionFrom, AStreamBytesToRead, ALeftColumn, ATopRow, kImageNotStretched,
                       kImageNotStretched);
}

void TXLSImages::AddStretchFromStream(platform::TStream& AStream, int32_t AStreamPositionFrom,
                                      int32_t AStreamBytesToRead, int32_t ALeftColumn, int32_t ATopRow,
                                      int32_t ARightColumn, int32_t ABottomRow) {
  // The copy is made before AddItem runs, so a failed read throws with the list unchanged. The
  // caller's stream is not needed after this call.
  AddItem(TXLSImage::CreateFromStream(CopyFromStream(AStream, AStreamPositionFrom, AStreamBytesToRead),
                                      ALeftColumn, ATopRow, ARightColumn, ABottomRow));
}

void TXLSImages::AddFromStreamPx(platform::TStream& AStream, int32_t AStreamPositionFrom,
                                 int32_t AStreamBytesToRead, int32_t ALeftColumn, int32_t ATopRow,
                                 int32_t ALeftColumnOffsetPx, int32_t ATopRowOffsetPx) {
  AddStretchFromStreamPx(AStream, AStreamPositionFrom, AStreamBytesToRead, ALeftColumn, ATopRow,
                         ALeftColumnOffsetPx, ATopRowOffsetPx, 0, 0);
}

void TXLSImages::AddStretchFromStreamPx(platform::TStream& AStream, int32_t AStreamPositionFrom,
                                        int32_t AStreamBytesToRead, int32_t ALeftColumn, int32_t ATopRow,
                                        int32_t ALeftColumnOffsetPx, int32_t ATopRowOffsetPx,
                                        int32_t AStretchToWidthPx, int32_t AStretchToHeightPx) {
  AddItem(TXLSImage::CreateFromStreamPx(CopyFromStream(AStream, AStreamPositionFrom, AStreamBytesToRead),
                                        ALeftColumn, ATopRow, ALeftColumnOffsetPx, ATopRowOffsetPx,
                                        AStretchToWidthPx, AStretchToHeightPx));
}

void TXLSImages::AddItem(std::unique_ptr<TXLSImage> AImage) {
  // A null image is ignored, so the list never contains null and Item can dereference without a
  // test.
  if (AImage) FItems.push_back(std::move(AImage));
}

void TXLSImages::Delete(int Index) {
  // The check must come first, since erasing outside the vector is undefined.
  if (Index < 0 || Index >= Count()) throw EListError(Index);
  // Frees the image and moves the later ones down by one: after deleting index 1 of three, the
  // former index 2 is found at 1. A loop that deletes several should run from the end.
  FItems.erase(FItems.begin() + Index);
}

}  // namespace qm::xlswriter
