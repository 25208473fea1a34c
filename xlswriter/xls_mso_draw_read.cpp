// Reading the drawing records of a workbook file back into TMSOData. The
// data comes from files of any origin: every length is checked against the
// bytes of the record before it is used.
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_mso_draw.h"
#include "xlswriter/xls_mso_draw_records.h"
#include "xlswriter/xls_mso_draw_picture.h"

namespace qm::xlswriter {

namespace {

// Rebuilds the shapes, pictures and comments of a workbook from its drawing, object, text and note
// records. Containers are entered just by stepping over their headers, so nested records are read
// as one flat run. A shape record appends to FShapes, and the anchor, property and object records
// after it fill in the last shape, so the records have to arrive in file order. A note instead
// finds its shape by sheet and object id. DeleteUnconfirmedShapes belongs after the reading, since
// it drops shapes whose object id or picture has not turned up.
constexpr uint16_t kObjectCommonData = 0x15;
constexpr uint16_t kObjectEnd = 0x00;

// Callers go on as if the condition held (a pointer is used right after its check), so
// InvalidDrawing must not return normally.
void Need(bool AOk) {
  if (!AOk) InvalidDrawing();
}

uint16_t ReadU16(TEasyStream& S) {
  uint16_t W = 0;
  Need(S.ReadWord(W));
  return W;
}

uint32_t ReadU32(TEasyStream& S) {
  uint32_t D = 0;
  Need(S.ReadDWord(D));
  return D;
}

void Skip(TEasyStream& S, int64_t ACount) {
  // The count is compared before it is narrowed to 32 bits, and a negative one is refused, so a
  // skip never moves backwards.
  Need(ACount >= 0 && ACount <= S.ReadableSize());
  S.SkipBytes(static_cast<int32_t>(ACount));
}

TMSORecordHeader ReadHeader(TEasyStream& S) {
  TMSORecordHeader H;
  const uint16_t VersionAndInstance = ReadU16(S);
  // The low four bits are the version and the upper twelve the instance: 0x04B2 gives version 2
  // and instance 75.
  H.Version = static_cast<uint8_t>(VersionAndInstance & 0x0F);
  H.Instance = static_cast<uint16_t>(VersionAndInstance >> 4);
  H.FBT = ReadU16(S);
  // A stored length of 0x80000000 or more turns negative here, which is why users of Length test
  // for that as well as for the upper bound.
  H.Length = static_cast<int32_t>(ReadU32(S));
  return H;
}

bool IsContainer(const TMSORecordHeader& H) { return H.FBT >= kMSODggContainer && H.FBT <= kMSOLastContainer; }

// A string of AChars characters after its option byte (1: UTF-16LE, else
// one byte per character).
std::u16string ReadCharacters(TEasyStream& S, int64_t AChars, bool AWide) {
  // Checking the whole string first bounds the reserve by bytes that are present and lets the loop
  // ignore the results of ReadByte.
  Need(AChars >= 0 && AChars * (AWide ? 2 : 1) <= S.ReadableSize());
  std::u16string Text;
  Text.reserve(static_cast<size_t>(AChars));
  for (int64_t I = 0; I < AChars; ++I) {
    uint8_t Low = 0, High = 0;
    S.ReadByte(Low);
    if (AWide) S.ReadByte(High);
    Text.push_back(static_cast<char16_t>(Low | (High << 8)));
  }
  return Text;
}

}  // namespace

void TMSOData::AddMSODrawingGroupData(TEasyStream& AStream) {
  while (AStream.ReadableSize() >= kMSORecordHeaderSize) {
    const TMSORecordHeader Header = ReadHeader(AStream);
    // The stream now stands at the container's first child, so the next turn reads that child's
    // header and no recursion is needed.
    if (IsContainer(Header)) continue;
    Need(Header.Length >= 0 && Header.Length <= AStream.ReadableSize());
    const int64_t End = AStream.Position() + Header.Length;
    if (Header.FBT == kMSOBSE) ReadPictureEntry(AStream, Header);
    // The next header is found from the record's own length, however much of the entry was read.
    AStream.Seek(End);
  }
}

void TMSOData::ReadPictureEntry(TEasyStream& AStream, const TMSORecordHeader& AHeader) {
  const int32_t Kind = AHeader.Instance & 0x0F;
  // The fixed part of an entry is 36 bytes: 20 skipped, 4 of size, 9 skipped, 1 of name length and
  // 2 skipped. AppendPictureEntry writes the same layout.
  Skip(AStream, 20);
  const uint32_t Size = ReadU32(AStream);
  Skip(AStream, 9);
  uint8_t NameLength = 0;
  Need(AStream.ReadByte(NameLength));
  Skip(AStream, 2);
  if (NameLength != 0) Skip(AStream, NameLength * 2 + 2);

  auto Picture = std::make_unique<TMSOBLIP>();
  Picture->BLIPType = Kind;
  Picture->IsEmpty = Size == 0;
  if (Size != 0) {
    // The embedded picture starts with its own 8-byte header, followed for the kinds other than
    // EMF and WMF by 17 more bytes. A Size of 1025 for a PNG leaves 1000 picture bytes; the lower
    // bound keeps that subtraction from wrapping.
    const int64_t Prefix = Kind == kBLIPEMF || Kind == kBLIPWMF ? 8 : 25;
    Need(Size >= Prefix && Size <= AStream.ReadableSize());
    Skip(AStream, Prefix);
    std::string Stored(static_cast<size_t>(Size - Prefix), '\0');
    AStream.ReadBytes(Stored.data(), static_cast<int32_t>(Stored.size()));
    const std::string Given = MSOGivenPicture(Kind, Stored);
    Picture->ImageData.WriteBytes(Given.data(), static_cast<int32_t>(Given.size()));
  }
  // Empty entries are stored too, because shapes name a picture by its position in this list.
  FBLIPs.push_back(std::move(Picture));
}

void TMSOData::AddMSODrawingData(TEasyStream& AStream, int32_t ASheetIndex) {
  while (AStream.ReadableSize() >= kMSORecordHeaderSize) {
    const TMSORecordHeader Header = ReadHeader(AStream);
    if (!IsContainer(Header)) ReadDrawingRecord(AStream, Header, ASheetIndex);
  }
}

void TMSOData::ReadDrawingRecord(TEasyStream& AStream, const TMSORecordHeader& AHeader, int32_t ASheetIndex) {
  const int64_t Start = AStream.Position();
  if (AHeader.FBT == kMSOClientAnchor) {
    // Two skipped bytes and eight 16-bit values make 18 bytes.
    Need(AStream.ReadableSize() > 17);
    Skip(AStream, 2);
    int32_t Values[8];
    for (int32_t& Value : Values) Value = ReadU16(AStream);
    // An anchor belongs to the shape record before it; without one its values are read and
    // dropped.
    if (FShapeRead && !FShapes.empty())
      FShapes.back()->Anchor = {Values[0], Values[1], Values[2], Values[3],
                                Values[4], Values[5], Values[6], Values[7]};
    if (AHeader.Length > 18) Skip(AStream, AHeader.Length - 18);
    return;
  }
  Need(AHeader.Length >= 0 && AHeader.Length <= AStream.ReadableSize());
  const int64_t End = Start + AHeader.Length;
  if (AHeader.FBT == kMSOSp) {
    Need(AHeader.Length >= 4);
    std::unique_ptr<TMSOShape> Shape;
    // The class picked here decides what later casts find: text, notes and picture numbers reach a
    // comment or an image, while a plain shape is removed by DeleteUnconfirmedShapes.
    if (AHeader.Instance == kShapeTextBox) Shape = std::make_unique<TMSOShapeComment>();
    else if (AHeader.Instance == kShapePictureFrame) Shape = std::make_unique<TMSOShapeImage>();
    else Shape = std::make_unique<TMSOShape>();
    Shape->SheetIndex = ASheetIndex;
    // Object ids are read as 16-bit values, so -1 cannot clash with one and means that no object
    // record has claimed the shape.
    Shape->ObjectID = -1;
    Shape->SPID = ReadU32(AStream);
    FShapes.push_back(std::move(Shape));
    FShapeRead = true;
  } else if (AHeader.FBT == kMSOOPT) {
    // The instance holds the number of six-byte properties. The test against End stops the loop
    // when the record is shorter than that number promises.
    for (int32_t Index = 0; Index < AHeader.Instance && AStream.Position() + 6 <= End; ++Index) {
      const uint16_t Id = ReadU16(AStream);
      const uint32_t Value = ReadU32(AStream);
      // Matches 0x4104, the id PictureShape writes: property 0x104 with bit 0x4000 set and bit
      // 0x8000 clear.
      const bool PictureReference = (Id & 0x3FFF) == 0x104 && (Id & 0x4000) != 0 && (Id & 0x8000) == 0;
      if (!PictureReference || FShapes.empty()) continue;
      if (auto* Image = dynamic_cast<TMSOShapeImage*>(FShapes.back().get()))
        Image->BLIPID = static_cast<int32_t>(Value);
    }
  }
  AStream.Seek(End);
}

// Leaves the object's kind in FLastObjectKind, or -1 when there is none, so that AddTextObjectData
// does not give a later text to an earlier comment.
void TMSOData::AddDescribesObjectData(TEasyStream& AStream, int32_t) {
  // An object of the older layout (a fixed header, no sub-records; some
  // writers still make it for a bitmap followed by IMDATA) has no shape in
  // the drawing: it is passed over whole.
  FLastObjectKind = -1;
  if (AStream.ReadableSize() < 4) return;
  const int64_t Start = AStream.Position();
  // The type is only peeked at; the seek back lets the loop read the same sub-record from its
  // start.
  const uint16_t FirstType = ReadU16(AStream);
  AStream.Seek(Start);
  if (FirstType != kObjectCommonData) return;
  while (AStream.ReadableSize() >= 4) {
    const uint16_t Type = ReadU16(AStream);
    const uint16_t Size = ReadU16(AStream);
    // Whatever follows the end sub-record is padding.
    if (Type == kObjectEnd) break;
    Need(Size <= AStream.ReadableSize());
    if (Type != kObjectCommonData) {
      Skip(AStream, Size);
      continue;
    }
    Need(Size >= 4);
    const uint16_t Kind = ReadU16(AStream);
    const uint16_t Id = ReadU16(AStream);
    Skip(AStream, Size - 4);
    // The id goes to the newest shape, so the drawing record of a shape must be read before its
    // object record.
    if ((Kind == kObjectComment || Kind == kObjectPicture) && !FShapes.empty()) FShapes.back()->ObjectID = Id;
    FLastObjectKind = Kind;
  }
}

TMSOShapeComment* TMSOData::LastComment() const {
  return FShapes.empty() ? nullptr : dynamic_cast<TMSOShapeComment*>(FShapes.back().get());
}

void TMSOData::AddTextObjectData(TEasyStream& AStream, int32_t, int32_t ContinueNumber) {
  if (FLastObjectKind != kObjectComment || ContinueNumber == 0) return;
  TMSOShapeComment* Comment = LastComment();
  Need(Comment != nullptr);
  if (ContinueNumber == 1) {
    uint8_t Options = 0;
    Need(AStream.ReadByte(Options));
    const bool Wide = Options == 1;
    // The character count comes from the bytes left after the option byte: 11 bytes hold five wide
    // characters, and the odd byte is ignored.
    Comment->Text = ReadCharacters(AStream, AStream.ReadableSize() / (Wide ? 2 : 1), Wide);
  } else if (ContinueNumber == 2) {
    Need(AStream.ReadString(Comment->RichFormat, static_cast<int32_t>(AStream.ReadableSize())));
  }
}

void TMSOData::AddCommentData(TEasyStream& AStream, int32_t ASheetIndex) {
  Need(AStream.ReadableSize() >= 10);
  const uint16_t Row = ReadU16(AStream);
  const uint16_t Column = ReadU16(AStream);
  Skip(AStream, 2);
  const uint16_t ObjectID = ReadU16(AStream);
  const uint16_t AuthorLength = ReadU16(AStream);
  std::u16string Author;
  // The option byte is read only for an author that has characters.
  if (AuthorLength != 0) {
    uint8_t Options = 0;
    Need(AStream.ReadByte(Options));
    Author = ReadCharacters(AStream, AuthorLength, Options == 1);
  }
  for (const auto& Shape : FShapes) {
    // FShapes is shared by the sheets, so the id alone does not identify a shape; the first match
    // on both takes the note.
    if (Shape->SheetIndex != ASheetIndex || Shape->ObjectID != ObjectID) continue;
    auto* Comment = dynamic_cast<TMSOShapeComment*>(Shape.get());
    Need(Comment != nullptr);
    Comment->Author = Author;
    Comment->LinkedToRow = Row;
    Comment->LinkedToColumn = Column;
    Comment->SheetIndex = ASheetIndex;
    return;
  }
  InvalidDrawing();
}

void TMSOData::DeleteUnconfirmedShapes() {
  // Walking from the end suits erase, which returns the position after the removed shape: the next
  // decrement lands on the one before it, and none is skipped.
  for (auto It = FShapes.end(); It != FShapes.begin();) {
    --It;
    const TMSOShape& Shape = **It;
    const auto* Image = dynamic_cast<const TMSOShapeImage*>(&Shape);
    // A picture number counts from 1 and is range-checked before it is used as an index: with
    // three stored pictures, 0 and 4 are both dropped.
    const bool Kept =
        Shape.ObjectID != -1 &&
        (dynamic_cast<const TMSOShapeComment*>(&Shape) != nullptr ||
         (Image != nullptr && Image->BLIPID >= 1 && Image->BLIPID <= BLIPCount() &&
          !FBLIPs[static_cast<size_t>(Image->BLIPID - 1)]->IsEmpty));
    if (!Kept) It = FShapes.erase(It);
  }
}

}  // namespace qm::xlswriter
