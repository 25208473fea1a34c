// Writing the drawing group of a workbook and the drawing records of a
// sheet. The drawing records follow the published drawing format; the
// fixed property values are those every reader of the format expects for
// a picture frame and a comment box.
#include <algorithm>

#include "xlswriter/xls_fmt_bytes.h"
#include "xlswriter/xls_mso_draw.h"
#include "xlswriter/xls_mso_draw_records.h"
#include "xlswriter/xls_writer_record.h"

namespace qm::xlswriter {

namespace {

// The longest text one CONTINUE of a TXO holds: its option byte and 4,111
// UTF-16 characters.
constexpr size_t kTextCharsPerContinue = (kMaxRecordBodySize - 1) / 2;

// Appends a drawing record header; returns its start, whose length field
// PatchLength fills in once the content is written.
size_t AppendHeader(std::string& AOut, uint8_t AVersion, uint16_t AInstance, uint16_t AType, uint32_t ALength) {
  // An offset stays valid when the string reallocates as it grows; a pointer would not.
  const size_t Start = AOut.size();
  // The instance has twelve bits, so 4095 is the largest that survives. Version 2 with instance 75
  // gives 0x04B2.
  FmtAppendU16(AOut, static_cast<uint16_t>((AVersion & 0x0F) | (AInstance << 4)));
  FmtAppendU16(AOut, AType);
  FmtAppendU32(AOut, ALength);
  return Start;
}

void PutU32(std::string& AOut, size_t AAt, uint32_t AValue) {
  // Low byte first: 0x0102 is stored as 02 01 00 00. The four bytes must already exist in the
  // string.
  for (size_t I = 0; I < 4; ++I) AOut[AAt + I] = static_cast<char>((AValue >> (8 * I)) & 0xFF);
}

// The content length of the record starting at AStart: everything written
// after its header, plus AExtra bytes that follow in another record.
void PatchLength(std::string& AOut, size_t AStart, uint32_t AExtra = 0) {
  // The length field sits four bytes into the header, and the eight header bytes are not counted
  // in it.
  PutU32(AOut, AStart + 4, static_cast<uint32_t>(AOut.size() - AStart - kMSORecordHeaderSize) + AExtra);
}

// A property takes six bytes, which is where the fixed lengths given to the property records come
// from: 9 properties make 54 and 3 make 18.
void AppendProperty(std::string& AOut, uint16_t AId, uint32_t AValue) {
  FmtAppendU16(AOut, AId);
  FmtAppendU32(AOut, AValue);
}

void AppendZeros(std::string& AOut, size_t ACount) { AOut.append(ACount, '\0'); }

bool IsMetafile(int32_t ABLIPType) { return ABLIPType == kBLIPEMF || ABLIPType == kBLIPWMF; }

// This is the first word of the embedded picture's header in the form AppendHeader would give it:
// 0x6E00 means version 0 and instance 0x6E0.
uint16_t BLIPSignature(int32_t ABLIPType) {
  switch (ABLIPType) {
    case kBLIPEMF: return 0x3D40;
    case kBLIPWMF: return 0x2160;
    case kBLIPJPEG: return 0x46A0;
    case kBLIPPNG: return 0x6E00;
    default: return 0x7A80;
  }
}

void AppendPictureEntry(std::string& AOut, const TMSOBLIP& ABLIP) {
  const auto Kind = static_cast<uint8_t>(ABLIP.BLIPType);
  const auto StoredSize = static_cast<uint32_t>(ABLIP.ImageData.Size());
  // Counts the embedded record with its header: 8 bytes for a metafile, 8 + 16 + 1 for the rest. A
  // PNG of 1000 bytes gives 1025, the Size that ReadPictureEntry takes its prefix from.
  const uint32_t EmbeddedSize = StoredSize + (IsMetafile(ABLIP.BLIPType) ? 8 : 25);
  const size_t Entry = AppendHeader(AOut, 2, Kind, kMSOBSE, 0);
  FmtAppendU8(AOut, Kind);
  FmtAppendU8(AOut, Kind);
  AppendZeros(AOut, 16);
  FmtAppendU16(AOut, 0x00FF);
  FmtAppendU32(AOut, EmbeddedSize);
  FmtAppendU32(AOut, static_cast<uint32_t>(ABLIP.RefCount));
  FmtAppendU32(AOut, 0);
  // The second byte of this zero is the name length ReadPictureEntry looks at, so the entry has no
  // name and the picture follows directly.
  FmtAppendU32(AOut, 0);
  FmtAppendU16(AOut, BLIPSignature(ABLIP.BLIPType));
  FmtAppendU16(AOut, static_cast<uint16_t>(kMSOBLIPFirst + Kind));
  // The embedded record's length leaves out its own header: 1025 becomes 1017, which is 17 bytes
  // and the 1000 of the picture.
  FmtAppendU32(AOut, EmbeddedSize - 8);
  if (!IsMetafile(ABLIP.BLIPType)) {
    AppendZeros(AOut, 16);
    FmtAppendU8(AOut, 0xFF);
  }
  AOut.append(reinterpret_cast<const char*>(ABLIP.ImageData.Memory()), StoredSize);
  // The entry's length spans both the fixed 36 bytes and the embedded picture record.
  PatchLength(AOut, Entry);
}

void AppendAnchor(std::string& AOut, const TMSOClientAnchor& A) {
  AppendHeader(AOut, 0, 0, kMSOClientAnchor, 18);
  FmtAppendU16(AOut, 2);
  // The values go out column before row and start before end; ReadDrawingRecord takes them back by
  // position, so the order must not change.
  for (int32_t Value : {A.ColumnFrom, A.ColumnFromAddition, A.RowFrom, A.RowFromAddition, A.ColumnTo,
                        A.ColumnToAddition, A.RowTo, A.RowToAddition})
    FmtAppendU16(AOut, static_cast<uint16_t>(Value));
}

// The common sub-record of every OBJ: its kind, id and options.
std::string ObjectCommonData(uint16_t AKind, int32_t AObjectID, uint16_t AOptions) {
  std::string Body;
  FmtAppendU16(Body, 0x15);
  // The size covers what follows these two words: three words and 12 zeros make 18.
  FmtAppendU16(Body, 18);
  FmtAppendU16(Body, AKind);
  FmtAppendU16(Body, static_cast<uint16_t>(AObjectID));
  FmtAppendU16(Body, AOptions);
  AppendZeros(Body, 12);
  return Body;
}

// A sub-record of type 0 and size 0, at which AddDescribesObjectData stops reading.
void AppendEnd(std::string& ABody) {
  FmtAppendU16(ABody, 0);
  FmtAppendU16(ABody, 0);
}

std::string PictureShape(const TMSOShapeImage& AShape, const TMSOData& AData) {
  const std::u16string& Name = AData.BLIP(AShape.BLIPID).FileName;
  // Two bytes per UTF-16 unit and two for the closing zero: a name of five characters takes 12
  // bytes.
  const auto NameBytes = static_cast<uint32_t>(2 * Name.size() + 2);
  std::string D;
  const size_t Container = AppendHeader(D, 15, 0, kMSOSpContainer, 0);
  AppendHeader(D, 2, kShapePictureFrame, kMSOSp, 8);
  FmtAppendU32(D, AShape.SPID);
  FmtAppendU32(D, 0x0A00);
  // The instance 2 is the number of properties. Their 12 bytes come first and the name's bytes
  // after them, and the length covers both.
  AppendHeader(D, 3, 2, kMSOOPT, 12 + NameBytes);
  // The stored number is one higher than BLIPID, so 0 is written as 1.
  AppendProperty(D, 0x4104, static_cast<uint32_t>(AShape.BLIPID + 1));
  // This property's value is the byte length of the name placed after the table, so it must agree
  // with what the next two lines append.
  AppendProperty(D, 0xC105, NameBytes);
  AppendUTF16LE(D, Name);
  FmtAppendU16(D, 0);
  AppendAnchor(D, AShape.Anchor);
  AppendHeader(D, 0, 0, kMSOClientData, 0);
  // With an empty name the length is 72: 16 for the shape record, 22 for the properties, 26 for
  // the anchor and 8 for the empty client data.
  PatchLength(D, Container);
  return D;
}

std::string PictureObject(const TMSOShape& AShape) {
  std::string Body = ObjectCommonData(kObjectPicture, AShape.ObjectID, 0x6011);
  // Two sub-records of two data bytes each: type 7 with 0xFFFF and type 8 with 1.
  for (uint16_t Value : {7, 2, 0xFFFF, 8, 2, 1}) FmtAppendU16(Body, Value);
  AppendEnd(Body);
  return Body;
}

std::string CommentShape(const TMSOShapeComment& AShape) {
  std::string D;
  // The finished container has 112 content bytes here and is given a length of 120, because the
  // eight-byte text box header written later still belongs to it.
  const size_t Container = AppendHeader(D, 15, 0, kMSOSpContainer, 0);
  AppendHeader(D, 2, kShapeTextBox, kMSOSp, 8);
  FmtAppendU32(D, AShape.SPID);
  FmtAppendU32(D, 0x0A00);
  AppendHeader(D, 3, 9, kMSOOPT, 54);
  AppendProperty(D, 0x0080, 0x00ED1AE8);
  AppendProperty(D, 0x00BF, 0x00080008);
  AppendProperty(D, 0x0158, 0);
  AppendProperty(D, 0x0181, 0x08000050);
  AppendProperty(D, 0x0183, 0x08000050);
  AppendProperty(D, 0x01BF, 0x00110010);
  AppendProperty(D, 0x0201, 0);
  AppendProperty(D, 0x023F, 0x00030003);
  AppendProperty(D, 0x03BF, 0x000A0002);
  AppendAnchor(D, AShape.Anchor);
  AppendHeader(D, 0, 0, kMSOClientData, 0);
  // The text box header follows in a record of its own.
  PatchLength(D, Container, kMSORecordHeaderSize);
  return D;
}

std::string CommentObject(const TMSOShape& AShape) {
  static constexpr uint8_t kNoteGuid[16] = {0x38, 0x98, 0xEB, 0x79, 0x19, 0x2D, 0x92, 0x42,
                                            0xBE, 0x49, 0x77, 0x64, 0xE2, 0xC4, 0x18, 0xED};
  std::string Body = ObjectCommonData(kObjectComment, AShape.ObjectID, 0x4011);
  FmtAppendU16(Body, 0x0D);
  // The 22 bytes are the 16 of the GUID, one word and one double word.
  FmtAppendU16(Body, 22);
  Body.append(reinterpret_cast<const char*>(kNoteGuid), sizeof kNoteGuid);
  FmtAppendU16(Body, 0);
  FmtAppendU32(Body, 0x00000010);
  AppendEnd(Body);
  return Body;
}

// TXO, then its text and its formatting runs in CONTINUE records; a text or
// run list too long for one record goes on in further CONTINUE records.
void WriteTextObject(const TMSOShapeComment& AShape, TBiffRecordWriter& ARecords) {
  std::string Body;
  FmtAppendU16(Body, 0x0212);
  FmtAppendU16(Body, 0);
  AppendZeros(Body, 6);
  // The text is counted in UTF-16 units but the runs below in bytes, and neither count includes
  // the option bytes of the CONTINUE records.
  FmtAppendU16(Body, static_cast<uint16_t>(AShape.Text.size()));
  FmtAppendU16(Body, static_cast<uint16_t>(AShape.RichFormat.size()));
  FmtAppendU32(Body, 0);
  ARecords.WriteRecord(kRecordTXO, Body);

  const std::u16string_view Text = AShape.Text;
  size_t From = 0;
  // The body runs at least once, so an empty text still gives a CONTINUE with just its option
  // byte. The runs then keep their place as the second one, where AddTextObjectData looks for
  // them.
  do {
    const size_t Count = std::min(kTextCharsPerContinue, Text.size() - From);
    // Each piece starts with its own option byte, 1 for two-byte characters. A text of 5,000
    // characters goes out as 4,111 and 889.
    std::string Chunk(1, '\x01');
    AppendUTF16LE(Chunk, Text.substr(From, Count));
    ARecords.WriteRecord(kRecordCONTINUE, Chunk);
    From += Count;
  } while (From < Text.size());

  const std::string_view Runs = AShape.RichFormat;
  From = 0;
  // An empty run list likewise writes one CONTINUE, with no bytes in it.
  do {
    const size_t Count = std::min(kMaxRecordBodySize, Runs.size() - From);
    ARecords.WriteRecord(kRecordCONTINUE, Runs.substr(From, Count));
    From += Count;
  } while (From < Runs.size());
}

// The fields follow the order in which AddCommentData reads them; the object id is what ties the
// note to its shape.
void WriteNote(const TMSOShapeComment& AShape, TBiffRecordWriter& ARecords) {
  std::string Body;
  FmtAppendU16(Body, static_cast<uint16_t>(AShape.LinkedToRow));
  FmtAppendU16(Body, static_cast<uint16_t>(AShape.LinkedToColumn));
  FmtAppendU16(Body, 0);
  FmtAppendU16(Body, static_cast<uint16_t>(AShape.ObjectID));
  FmtAppendU16(Body, static_cast<uint16_t>(AShape.Author.size()));
  FmtAppendU8(Body, 1);
  AppendUTF16LE(Body, AShape.Author);
  // One unused byte closes the record; readers of the format refuse a
  // NOTE with more after the author.
  FmtAppendU8(Body, 0);
  ARecords.WriteRecord(kRecordNOTE, Body);
}

}  // namespace

void TMSOData::WriteMSODataGlobal(TEasyStream& AStream) const {
  // The pictures hang on the shapes: without a shape nothing is written, even if pictures are
  // stored.
  if (FShapes.empty()) return;
  const auto Clusters = static_cast<uint32_t>(FShapeMap.ClustersCount);
  std::string G;
  const size_t Group = AppendHeader(G, 15, 0, kMSODggContainer, 0);
  // Four double words and a pair for each sheet with shapes: two such sheets make 32 bytes.
  // ClustersCount therefore has to equal the number of pairs the loop below writes.
  AppendHeader(G, 0, 0, kMSODgg, 8 * Clusters + 16);
  FmtAppendU32(G, FShapeMap.MaxSPID);
  FmtAppendU32(G, Clusters + 1);
  // Each sheet with shapes also has a group shape of its own, written by WriteMSODataSheet, so one
  // per cluster is added here and one to each sheet's count below.
  FmtAppendU32(G, static_cast<uint32_t>(FShapes.size()) + Clusters);
  FmtAppendU32(G, 1);
  for (int32_t Sheet = 0; Sheet <= FShapeMap.MaxSheetIndex; ++Sheet) {
    const auto& Shapes = FShapeMap.SheetShapes(Sheet);
    if (Shapes.empty()) continue;
    FmtAppendU32(G, static_cast<uint32_t>(Sheet) + 1);
    FmtAppendU32(G, static_cast<uint32_t>(Shapes.size()) + 1);
  }
  if (!FBLIPs.empty()) {
    // The instance of the store is the number of entries in it.
    const size_t Store = AppendHeader(G, 15, static_cast<uint16_t>(FBLIPs.size()), kMSOBStoreContainer, 0);
    for (const auto& Picture : FBLIPs) AppendPictureEntry(G, *Picture);
    PatchLength(G, Store);
  }
  AppendHeader(G, 3, 3, kMSOOPT, 18);
  AppendProperty(G, 0x00BF, 0x00080008);
  AppendProperty(G, 0x0181, 0x08000041);
  AppendProperty(G, 0x01C0, 0x08000040);
  AppendHeader(G, 0, 4, kMSOSplitMenuColors, 16);
  for (uint32_t Colour : {0x0800000Du, 0x0800000Cu, 0x08000017u, 0x100000F7u}) FmtAppendU32(G, Colour);
  PatchLength(G, Group);
  AStream.WriteBytes(G.data(), static_cast<int32_t>(G.size()));
}

// One nested drawing is spread over several MSODRAWING records with object and text records in
// between. The two outer containers therefore get their lengths at the end, when the drawing bytes
// of the whole sheet are known.
void TMSOData::WriteMSODataSheet(TEasyStream& AStream, int32_t ASheetIndex) const {
  const auto& Shapes = FShapeMap.SheetShapes(ASheetIndex);
  if (Shapes.empty()) return;
  // Ids come in blocks of 1024 per sheet: 1024 for sheet 0, 2048 for sheet 1. The first of a block
  // is the sheet's group shape.
  const uint32_t FirstSPID = 1024 * (static_cast<uint32_t>(ASheetIndex) + 1);

  std::string Opening;
  const size_t Drawing = AppendHeader(Opening, 15, 0, kMSODgContainer, 0);
  AppendHeader(Opening, 0, 1, kMSODg, 8);
  FmtAppendU32(Opening, static_cast<uint32_t>(FShapes.size()) + 1);
  // The last id in use, taking the shapes to be numbered on from the group shape: three shapes on
  // sheet 0 give 1027.
  FmtAppendU32(Opening, FirstSPID + static_cast<uint32_t>(Shapes.size()));
  const size_t Group = AppendHeader(Opening, 15, 0, kMSOSpgrContainer, 0);
  // The 40 bytes are the two records that follow with their headers, 8 + 16 and 8 + 8.
  AppendHeader(Opening, 15, 0, kMSOSpContainer, 40);
  AppendHeader(Opening, 1, 0, kMSOSpgr, 16);
  AppendZeros(Opening, 16);
  AppendHeader(Opening, 2, 0, kMSOSp, 8);
  FmtAppendU32(Opening, FirstSPID);
  FmtAppendU32(Opening, 5);

  TBiffRecordWriter Records;
  // Where the first MSODRAWING body starts, and how many drawing bytes all
  // the sheet's MSODRAWING bodies hold.
  const int64_t FirstBody = static_cast<int64_t>(kRecordHeaderSize);
  int64_t DrawingBytes = 0;
  const auto WriteDrawing = [&](const std::string& ABody) {
    Records.WriteRecord(kRecordMSODRAWING, ABody);
    // Object, text and CONTINUE records are left out of this sum, since container lengths count
    // drawing bytes only.
    DrawingBytes += static_cast<int64_t>(ABody.size());
  };
  for (size_t Index = 0; Index < Shapes.size(); ++Index) {
    // The opening shares a record with the first shape, which puts its headers at known offsets
    // for the patching below.
    std::string Body = Index == 0 ? Opening : std::string();
    if (const auto* Comment = dynamic_cast<const TMSOShapeComment*>(Shapes[Index])) {
      WriteDrawing(Body + CommentShape(*Comment));
      Records.WriteRecord(kRecordOBJ, CommentObject(*Comment));
      std::string TextBox;
      AppendHeader(TextBox, 0, 0, kMSOClientTextbox, 0);
      // The text box header gets a record of its own, directly before the text it announces.
      WriteDrawing(TextBox);
      WriteTextObject(*Comment, Records);
    } else if (const auto* Picture = dynamic_cast<const TMSOShapeImage*>(Shapes[Index])) {
      WriteDrawing(Body + PictureShape(*Picture, *this));
      Records.WriteRecord(kRecordOBJ, PictureObject(*Picture));
    }
  }
  // Gives the drawing bytes that follow a header. A sheet with one comment has 80 of opening, 120
  // of shape and 8 of text box, 208 in all: the drawing container at 0 gets 200 and the group at
  // 24 gets 176.
  const auto After = [&](size_t AHeaderStart) {
    return static_cast<uint32_t>(DrawingBytes - static_cast<int64_t>(AHeaderStart + kMSORecordHeaderSize));
  };
  Records.PatchDWord(FirstBody + static_cast<int64_t>(Drawing) + 4, After(Drawing));
  Records.PatchDWord(FirstBody + static_cast<int64_t>(Group) + 4, After(Group));

  // Notes come after the sheet's shapes because AddCommentData refuses a note whose shape it has
  // not read yet.
  for (const TMSOShape* Shape : Shapes)
    if (const auto* Comment = dynamic_cast<const TMSOShapeComment*>(Shape)) WriteNote(*Comment, Records);
  const std::string& Bytes = Records.Bytes();
  AStream.WriteBytes(Bytes.data(), static_cast<int32_t>(Bytes.size()));
}

}  // namespace qm::xlswriter
