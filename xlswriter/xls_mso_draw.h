// TMSOData: the office drawing data of a workbook, the pictures (one BLIP
// per distinct image) and the shapes (one per picture placement or comment
// box) of every sheet. It numbers the shapes, writes the workbook-wide
// drawing group and each sheet's drawing records, and reads them back.
//
// Writing, as the workbook writer drives it:
//   TMSOData Data;
//   Data.AddBLIPData(Name, nullptr, Id, W, H);   // once per picture
//   Data.AddShapeImage(Sheet, Id, ...anchor...);
//   Data.AddShapeComment(Sheet, Row, Col, Text, Author, Runs, ...anchor...);
//   Data.PrepareWriteMSOData();
//   Data.WriteMSODataGlobal(Group);         // body of MSODRAWINGGROUP
//   Data.WriteMSODataSheet(Records, Sheet);  // complete BIFF records
// A workbook without shapes writes nothing at all.
//
// Reading: the reader hands over the content of each drawing record in
// file order (AddMSODrawingGroupData, AddMSODrawingData, ...) and calls
// DeleteUnconfirmedShapes once the file is read. Malformed drawing data
// throws EXLSError EXLS_INVALIDDRAWING.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xlswriter/easy_stream.h"

namespace qm::xlswriter {

// Picture kinds, numbered as the drawing format numbers its BLIP types.
inline constexpr int32_t kBLIPUnknown = 0;
inline constexpr int32_t kBLIPEMF = 2;
inline constexpr int32_t kBLIPWMF = 3;
inline constexpr int32_t kBLIPJPEG = 5;
inline constexpr int32_t kBLIPPNG = 6;
inline constexpr int32_t kBLIPDIB = 7;

// A drawing record header; on disk 8 bytes: u16 version (bits 0-3) and
// instance (bits 4-15), u16 record type, u32 content length.
struct TMSORecordHeader {
  uint8_t Version = 0;
  uint16_t Instance = 0;
  uint16_t FBT = 0;
  int32_t Length = 0;
};

// Where a shape sits: 0-based cells, a column addition in 1/1024 of that
// column's width, a row addition in 1/256 of that row's height.
struct TMSOClientAnchor {
  int32_t ColumnFrom = 0;
  int32_t ColumnFromAddition = 0;
  int32_t RowFrom = 0;
  int32_t RowFromAddition = 0;
  int32_t ColumnTo = 0;
  int32_t ColumnToAddition = 0;
  int32_t RowTo = 0;
  int32_t RowToAddition = 0;
};

// One distinct picture. ImageData holds, for a picture registered for
// writing, its stored form (PNG and JPEG files unchanged, a bitmap without
// its 14-byte file header, a metafile without its 10-byte marker); for a
// picture read from a file, the form given for insertion, ready to become
// a sheet's image.
class TMSOBLIP {
 public:
  TEasyStream ImageData;
  std::u16string FileName;
  int32_t RefCount = 0;
  int32_t OriginalWidthPx = 0;
  int32_t OriginalHeightPx = 0;
  int32_t BLIPType = kBLIPUnknown;
  int32_t BLIPID = 0;  // not used
  // A picture entry of a file without picture data.
  bool IsEmpty = false;
};

class TMSOShape {
 public:
  virtual ~TMSOShape() = default;

  int32_t SheetIndex = 0;
  TMSOClientAnchor Anchor;
  // The id of the shape's OBJ record; -1 until an OBJ record confirms a
  // shape read from a file.
  int32_t ObjectID = -1;
  uint32_t SPID = 0;
};

class TMSOShapeImage : public TMSOShape {
 public:
  // The 0-based picture index when built for writing; the 1-based picture
  // reference when read from a file.
  int32_t BLIPID = 0;
};

class TMSOShapeComment : public TMSOShape {
 public:
  int32_t LinkedToRow = 0;
  int32_t LinkedToColumn = 0;
  std::u16string Text;
  std::u16string Author;
  // The text object's formatting runs (8 bytes each), written as given.
  std::string RichFormat;
};

// The shapes grouped per sheet, as numbered for writing.
class TMSOShapeMap {
 public:
  void Clear();
  void Add(TMSOShape& AShape);
  // The shapes of a sheet in the order added; empty for a sheet without.
  const std::vector<TMSOShape*>& SheetShapes(int32_t ASheetIndex) const;

  uint32_t MaxSPID = 0;
  int32_t MaxSheetIndex = -1;
  // The number of sheets that have shapes.
  int32_t ClustersCount = 0;

 private:
  std::vector<std::vector<TMSOShape*>> FSheets;
};

class TMSOData {
 public:
  TMSOData();
  ~TMSOData();
  TMSOData(const TMSOData&) = delete;
  TMSOData& operator=(const TMSOData&) = delete;

  int32_t BLIPCount() const { return static_cast<int32_t>(FBLIPs.size()); }
  int32_t ShapesCount() const { return static_cast<int32_t>(FShapes.size()); }
  // Throw EListError outside 0..Count-1.
  const TMSOBLIP& BLIP(int32_t Index) const;
  const TMSOShape& Shape(int32_t Index) const;
  const TMSOShapeMap& ShapeMap() const { return FShapeMap; }

  // Registers a picture from the file AFileName (8-bit, in the library code
  // page) when it is not empty, else from AImageData (its whole content);
  // the bytes are in the form they are given for insertion (see
  // xls_mso_draw_picture.h). A picture already registered with the same
  // file name, or without a name with the same stored bytes, is reused.
  // Gives its 0-based index and its size in pixels. Throws Exception
  // "Unsupported image file format" or "Invalid JPEG file format", and
  // Exception "Cannot open file "<name>"" when the file cannot be read.
  void AddBLIPData(const std::string& AFileName, const TEasyStream* AImageData, int32_t& BLIPID,
                   int32_t& OriginalWidthPx, int32_t& OriginalHeightPx);
  // Throws EListError for a BLIPID that was not handed out.
  void AddShapeImage(int32_t ASheetIndex, int32_t BLIPID, const TMSOClientAnchor& AAnchor);
  // Throws EXLSError EXLS_BADCELLVALUE for a text longer than 65,535
  // characters or runs longer than 65,535 bytes: the text object cannot
  // count them.
  void AddShapeComment(int32_t ASheetIndex, int32_t LinkedToRow, int32_t LinkedToColumn,
                       const std::u16string& Text, const std::u16string& Author, const std::string& RichFormat,
                       const TMSOClientAnchor& AAnchor);

  // Gives every shape its SPID and object id; once, after all shapes.
  void PrepareWriteMSOData();
  // The drawing group data (the content of MSODRAWINGGROUP and its
  // CONTINUE records); nothing when there are no shapes.
  void WriteMSODataGlobal(TEasyStream& AStream) const;
  // The complete BIFF records (MSODRAWING, OBJ, TXO, CONTINUE, NOTE) of one
  // sheet's shapes; nothing for a sheet without shapes.
  void WriteMSODataSheet(TEasyStream& AStream, int32_t ASheetIndex) const;

  // Reading: each stream holds exactly the content of the record (with its
  // CONTINUE records where the format continues it) and is read from its
  // start.
  void AddMSODrawingGroupData(TEasyStream& AStream);
  void AddMSODrawingData(TEasyStream& AStream, int32_t ASheetIndex);
  void AddDescribesObjectData(TEasyStream& AStream, int32_t ASheetIndex);
  // ContinueNumber: 0 the TXO record, 1 its text, 2 its formatting runs.
  void AddTextObjectData(TEasyStream& AStream, int32_t ASheetIndex, int32_t ContinueNumber);
  void AddCommentData(TEasyStream& AStream, int32_t ASheetIndex);
  // Drops the shapes of a read file that no OBJ record confirmed, shapes
  // that are neither pictures nor comments, and pictures that refer to no
  // picture with data.
  void DeleteUnconfirmedShapes();

 private:
  void ReadDrawingRecord(TEasyStream& AStream, const TMSORecordHeader& AHeader, int32_t ASheetIndex);
  void ReadPictureEntry(TEasyStream& AStream, const TMSORecordHeader& AHeader);
  TMSOShapeComment* LastComment() const;

  std::vector<std::unique_ptr<TMSOBLIP>> FBLIPs;
  std::vector<std::unique_ptr<TMSOShape>> FShapes;
  TMSOShapeMap FShapeMap;
  // The kind of the last OBJ record read; -1 before any.
  int32_t FLastObjectKind = -1;
  // A shape record was read: anchors from now on belong to shapes.
  bool FShapeRead = false;
};

}  // namespace qm::xlswriter
