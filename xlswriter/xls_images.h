// The pictures placed on a sheet: for each, its file or its bytes, the cell
// it is anchored to and how far it reaches. A sheet owns one list; the
// drawing records are made from it when the workbook is written
// (xls_writer_drawings.h).
//
// A picture either stretches over a rectangle of cells, or is anchored at a
// cell with pixel offsets and keeps its own size or a size in pixels.
// Picture bytes are in the form given for insertion (xls_mso_draw_picture.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/rt/stream.h"
#include "xlswriter/easy_stream.h"

namespace qm::xlswriter {

class TSheet;

// ARightColumn and ABottomRow of a picture that is not stretched over a
// rectangle of cells.
inline constexpr int32_t kImageNotStretched = -1;

enum class TXLSImageType { xlimgNone, xlimgBMP, xlimgJPG, xlimgPNG, xlimgWMF, xlimgEMF };

class TXLSImage {
 public:
  // A file picture stretched over the cells from (ALeftColumn, ATopRow) to
  // (ARightColumn, ABottomRow), or anchored at its left-top cell when both
  // are kImageNotStretched.
  TXLSImage(std::string AFileName, int32_t ALeftColumn, int32_t ATopRow, int32_t ARightColumn,
            int32_t ABottomRow);
  // A picture held in memory, placed the same way; the image owns Stream.
  static std::unique_ptr<TXLSImage> CreateFromStream(std::unique_ptr<TEasyStream> Stream, int32_t ALeftColumn,
                                                     int32_t ATopRow, int32_t ARightColumn, int32_t ABottomRow);
  // Anchored at a cell with offsets in pixels, stretched to a size in
  // pixels (0: the picture's own size).
  static std::unique_ptr<TXLSImage> CreatePx(std::string AFileName, int32_t ALeftColumn, int32_t ATopRow,
                                             int32_t ALeftColumnOffsetPx, int32_t ATopRowOffsetPx,
                                             int32_t AStretchToWidthPx, int32_t AStretchToHeightPx);
  static std::unique_ptr<TXLSImage> CreateFromStreamPx(std::unique_ptr<TEasyStream> Stream, int32_t ALeftColumn,
                                                       int32_t ATopRow, int32_t ALeftColumnOffsetPx,
                                                       int32_t ATopRowOffsetPx, int32_t AStretchToWidthPx,
                                                       int32_t AStretchToHeightPx);

  const std::string& FileName() const { return FFileName; }  // 8-bit; empty for a memory picture
  int32_t LeftColumn() const { return FLeftColumn; }
  int32_t TopRow() const { return FTopRow; }
  int32_t RightColumn() const { return FRightColumn; }
  int32_t BottomRow() const { return FBottomRow; }
  int32_t StretchToWidthPx() const { return FStretchToWidthPx; }
  int32_t StretchToHeightPx() const { return FStretchToHeightPx; }
  int32_t LeftColumnOffsetPx() const { return FLeftColumnOffsetPx; }
  int32_t TopRowOffsetPx() const { return FTopRowOffsetPx; }
  // The bytes of a memory picture; nullptr for a file picture.
  const TEasyStream* ImageData() const { return FImageData.get(); }
  // The picture kind as the drawing format numbers it: 1 for a file
  // picture and 0 for the others until ImageType finds it.
  int32_t BLIPType() const { return FBLIPType; }

  // Found from the picture's first bytes on the first request; xlimgNone
  // (asked again next time) when they match no known kind. Throws
  // Exception "Cannot open file "<name>"" for a file that cannot be read.
  TXLSImageType ImageType();
  // Writes the picture to AFileName, with the extension of its type
  // appended when AutoExtension is set (".bmp", ".jpg", ".png", ".wmz",
  // ".emz"; nothing for an unknown type).
  void SaveAs(const std::string& AFileName, bool AutoExtension);

 private:
  // The picture's bytes, from memory or read from its file.
  std::string PictureBytes() const;

  std::string FFileName;
  int32_t FLeftColumn;
  int32_t FTopRow;
  int32_t FRightColumn;
  int32_t FBottomRow;
  int32_t FStretchToWidthPx = 0;
  int32_t FStretchToHeightPx = 0;
  int32_t FLeftColumnOffsetPx = 0;
  int32_t FTopRowOffsetPx = 0;
  std::unique_ptr<TEasyStream> FImageData;
  TXLSImageType FImageType = TXLSImageType::xlimgNone;
  int32_t FBLIPType = 1;
};

class TXLSImages {
 public:
  explicit TXLSImages(TSheet* ASheet) : FSheet(ASheet) {}

  TSheet* Sheet() const { return FSheet; }
  int Count() const { return static_cast<int>(FItems.size()); }
  // Throw EListError outside 0..Count-1.
  const TXLSImage& Item(int Index) const;
  TXLSImage& Item(int Index);

  void Add(const std::string& AFileName, int32_t ALeftColumn, int32_t ATopRow);
  void AddStretch(const std::string& AFileName, int32_t ALeftColumn, int32_t ATopRow, int32_t ARightColumn,
                  int32_t ABottomRow);
  void AddPx(const std::string& AFileName, int32_t ALeftColumn, int32_t ATopRow, int32_t ALeftColumnOffsetPx,
             int32_t ATopRowOffsetPx);
  void AddStretchPx(const std::string& AFileName, int32_t ALeftColumn, int32_t ATopRow,
                    int32_t ALeftColumnOffsetPx, int32_t ATopRowOffsetPx, int32_t AStretchToWidthPx,
                    int32_t AStretchToHeightPx);

  // The stream variants copy AStreamBytesToRead bytes of AStream from
  // AStreamPositionFrom into a picture of their own (0 bytes: the whole
  // stream from its start). Throw Exception "Stream read error" when the
  // stream does not hold those bytes.
  void AddFromStream(platform::TStream& AStream, int32_t AStreamPositionFrom, int32_t AStreamBytesToRead,
                     int32_t ALeftColumn, int32_t ATopRow);
  void AddStretchFromStream(platform::TStream& AStream, int32_t AStreamPositionFrom, int32_t AStreamBytesToRead,
                            int32_t ALeftColumn, int32_t ATopRow, int32_t ARightColumn, int32_t ABottomRow);
  void AddFromStreamPx(platform::TStream& AStream, int32_t AStreamPositionFrom, int32_t AStreamBytesToRead,
                       int32_t ALeftColumn, int32_t ATopRow, int32_t ALeftColumnOffsetPx, int32_t ATopRowOffsetPx);
  void AddStretchFromStreamPx(platform::TStream& AStream, int32_t AStreamPositionFrom,
                              int32_t AStreamBytesToRead, int32_t ALeftColumn, int32_t ATopRow,
                              int32_t ALeftColumnOffsetPx, int32_t ATopRowOffsetPx, int32_t AStretchToWidthPx,
                              int32_t AStretchToHeightPx);

  // Takes ownership of an image made elsewhere.
  void AddItem(std::unique_ptr<TXLSImage> AImage);
  // Throws EListError outside 0..Count-1.
  void Delete(int Index);
  void Clear() { FItems.clear(); }

 private:
  TSheet* FSheet;
  std::vector<std::unique_ptr<TXLSImage>> FItems;
};

}  // namespace qm::xlswriter
