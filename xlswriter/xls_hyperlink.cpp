// Writing and reading the hyperlink object of HLINK records.
#include "xlswriter/xls_hyperlink.h"

#include <array>

#include "xlswriter/xls_cell_validation_body_reader.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_fmt_bytes.h"
#include "xlswriter/xls_text.h"
#include "xlswriter/xls_writer_record.h"

namespace qm::xlswriter {

namespace {

using TClassId = std::array<uint8_t, 16>;

// Class identifiers in their binary layout: the first three groups
// little-endian, the last eight bytes as written.
constexpr TClassId kStdLinkId = {0xD0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11,
                                 0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
// Differs from kStdLinkId in the first byte alone, 0xE0 against 0xD0.
constexpr TClassId kURLMonikerId = {0xE0, 0xC9, 0xEA, 0x79, 0xF9, 0xBA, 0xCE, 0x11,
                                    0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B};
constexpr TClassId kFileMonikerId = {0x03, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                     0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

constexpr uint32_t kStreamVersion = 2;

// Flags of the hyperlink object.
constexpr uint32_t kHasMoniker = 0x01;
constexpr uint32_t kIsAbsolute = 0x02;
constexpr uint32_t kHasLocation = 0x08;
// This flag and kHasFrameName matter only for reading; FlagsOf sets neither.
constexpr uint32_t kHasDisplayName = 0x10;
constexpr uint32_t kHasFrameName = 0x80;
constexpr uint32_t kMonikerSavedAsText = 0x100;

// Where the flags stand in an HLINK body: after the range, the class
// identifier and the stream version.
constexpr size_t kFlagsOffset = 28;
// The flags end here: 28 + 4 bytes.
constexpr size_t kMinHyperlinkRecordSize = 32;

// The file moniker's fixed bytes between its 8-bit path and its UTF-16
// path.
constexpr std::array<uint8_t, 24> kFileMonikerFiller = {0xFF, 0xFF, 0xAD, 0xDE};
constexpr uint16_t kFileMonikerKeyValue = 3;

std::string ClassIdBytes(const TClassId& AId) { return std::string(AId.begin(), AId.end()); }

bool Contains(std::u16string_view AText, std::u16string_view APart) {
  return AText.find(APart) != std::u16string_view::npos;
}

// "C:\a.xls" is absolute, "data\a.xls" relative.
bool IsRelativeFile(std::u16string_view AText) { return !Contains(AText, u":"); }

// The count is in characters and includes the closing zero: "Sheet1!A1" has 9, so 10 is written,
// followed by 20 bytes.
void AppendCountedText(std::string& AObject, std::u16string_view AText) {
  FmtAppendU32(AObject, static_cast<uint32_t>(AText.size() + 1));
  AppendUTF16LE(AObject, AText);
  FmtAppendU16(AObject, 0);
}

// Unlike AppendCountedText this gives the length in bytes, closing zero included: 8 characters
// make 18.
void AppendURLMoniker(std::string& AObject, std::u16string_view AText) {
  AObject += ClassIdBytes(kURLMonikerId);
  FmtAppendU32(AObject, static_cast<uint32_t>(2 * AText.size() + 2));
  AppendUTF16LE(AObject, AText);
  FmtAppendU16(AObject, 0);
}

void AppendFileMoniker(std::string& AObject, std::u16string_view AText) {
  AObject += ClassIdBytes(kFileMonikerId);
  FmtAppendU16(AObject, 0);  // no parent-folder steps
  FmtAppendU32(AObject, 1);  // an empty 8-bit path: its terminator alone
  FmtAppendU8(AObject, 0);
  // All 24 bytes: the four given ones and 20 zeros. ReadFileMoniker skips the same number.
  AObject.append(kFileMonikerFiller.begin(), kFileMonikerFiller.end());
  const auto ByteLength = static_cast<uint32_t>(2 * AText.size());
  // The 6 covers the 4-byte length and the 2-byte key that stand before the path. "a.xls" gives 16
  // here and 10 in the next field; this path has no closing zero.
  FmtAppendU32(AObject, ByteLength + 6);
  FmtAppendU32(AObject, ByteLength);
  FmtAppendU16(AObject, kFileMonikerKeyValue);
  AppendUTF16LE(AObject, AText);
}

// The flags tell a reader which parts follow, so they must agree with what EncodeHyperlink appends
// for the same type. A place in this workbook has no moniker at all, only a location.
uint32_t FlagsOf(TCellHyperlinkType AType, std::u16string_view AText) {
  switch (AType) {
    case TCellHyperlinkType::hltFile:
      return IsRelativeFile(AText) ? kHasMoniker : kHasMoniker | kIsAbsolute;
    case TCellHyperlinkType::hltUNC:
      return kHasMoniker | kIsAbsolute | kMonikerSavedAsText;
    case TCellHyperlinkType::hltCurrentWorkbook:
      return kHasLocation;
    default:
      return kHasMoniker | kIsAbsolute;
  }
}

// A string of a u32 character count and UTF-16 characters, cut at its
// first zero character.
std::u16string ReadCountedText(TRecordBodyReader& AReader) {
  const uint32_t Count = AReader.ReadU32();
  // The product is taken in 64 bits; in 32 bits a count of 0x80000000 would wrap to 0 and pass the
  // length check.
  std::u16string Text = BytesToWide(AReader.ReadBytes(2ull * Count));
  return Text.substr(0, Text.find(u'\0'));
}

std::u16string ReadURLMoniker(TRecordBodyReader& AReader) {
  const uint32_t ByteCount = AReader.ReadU32();
  std::u16string Text = BytesToWide(AReader.ReadBytes(ByteCount));
  // Counted bytes behind the first zero character are dropped; without a zero, find gives npos and
  // the whole text is kept.
  return Text.substr(0, Text.find(u'\0'));
}

std::u16string ReadFileMoniker(TRecordBodyReader& AReader) {
  AReader.Skip(2);
  const uint32_t AnsiCount = AReader.ReadU32();
  std::string_view AnsiPath = AReader.ReadBytes(AnsiCount);
  AnsiPath = AnsiPath.substr(0, AnsiPath.find('\0'));
  const std::u16string ShortPath = AnsiToWide(AnsiPath);
  AReader.Skip(kFileMonikerFiller.size());
  // A size of 0 means that no UTF-16 path follows, so the 8-bit one is all there is.
  if (AReader.ReadU32() == 0) return ShortPath;
  const uint32_t ByteCount = AReader.ReadU32();
  AReader.Skip(2);
  std::u16string LongPath = BytesToWide(AReader.ReadBytes(ByteCount));
  // The longer path wins, and the UTF-16 one on a tie. For links from AppendFileMoniker the 8-bit
  // path is empty, so the UTF-16 path is returned.
  return LongPath.size() < ShortPath.size() ? ShortPath : LongPath;
}

}  // namespace

TCellHyperlinkType DetectHyperlinkType(std::u16string_view AText, TCellHyperlinkType AType) {
  if (AType != TCellHyperlinkType::hltAuto) return AType;
  std::u16string Lowered(AText);
  for (char16_t& C : Lowered)
    if (C >= u'A' && C <= u'Z') C = static_cast<char16_t>(C - u'A' + u'a');
  if (Contains(Lowered, u"!")) return TCellHyperlinkType::hltCurrentWorkbook;
  if (Lowered.starts_with(u"\\\\")) return TCellHyperlinkType::hltUNC;
  if (Lowered.starts_with(u"http") || Contains(Lowered, u"@")) return TCellHyperlinkType::hltURL;
  if (Contains(Lowered, u":") || Contains(Lowered, u"\\")) return TCellHyperlinkType::hltFile;
  return TCellHyperlinkType::hltURL;
}

// The result starts at the class identifier; the caller puts the cell range in front. An explicit
// AType is taken as it is, without a look at the text.
std::string EncodeHyperlink(std::u16string_view AText, TCellHyperlinkType AType) {
  if (AText.empty()) return {};
  const TCellHyperlinkType Type = DetectHyperlinkType(AText, AType);
  std::string Object = ClassIdBytes(kStdLinkId);
  FmtAppendU32(Object, kStreamVersion);
  FmtAppendU32(Object, FlagsOf(Type, AText));
  switch (Type) {
    case TCellHyperlinkType::hltFile:
      AppendFileMoniker(Object, AText);
      break;
    // Both are written as plain counted text; only the flags tell them apart.
    case TCellHyperlinkType::hltUNC:
    case TCellHyperlinkType::hltCurrentWorkbook:
      AppendCountedText(Object, AText);
      break;
    default:
      AppendURLMoniker(Object, AText);
      break;
  }
  // The range counts towards the limit although it is not part of Object. A URL link takes 46 + 2n
  // bytes for n characters, so 4085 characters just fit (8 + 8216 = 8224) and 4086 throw.
  if (kHyperlinkRangeSize + Object.size() > kMaxRecordBodySize)
    throw EXLSError::CreateWithText(TXLSErrorCode::EXLS_INVALIDHLINK,
                                    "The hyperlink needs a record longer than 8224 bytes.");
  return Object;
}

void DecodeHyperlink(std::string_view ARecord, TCellHyperlinkType& AType, uint16_t& ARowFirst,
                     uint16_t& ARowLast, uint16_t& AColFirst, uint16_t& AColLast, std::u16string& AText) {
  TRecordBodyReader Reader(ARecord, TXLSErrorCode::EXLS_INVALIDHLINK);
  if (ARecord.size() < kMinHyperlinkRecordSize) Reader.Fail();
  const uint16_t RowFirst = Reader.ReadU16();
  const uint16_t RowLast = Reader.ReadU16();
  const uint16_t ColFirst = Reader.ReadU16();
  const uint16_t ColLast = Reader.ReadU16();
  // Jumps over the class identifier and the stream version without checking them: 8 + 16 + 4 = 28.
  Reader.Seek(kFlagsOffset);
  const uint32_t Flags = Reader.ReadU32();
  // The display text and the target frame are not kept.
  if (Flags & kHasDisplayName) ReadCountedText(Reader);
  // Both texts stand before the moniker, in this order, so they have to be read to reach it.
  if (Flags & kHasFrameName) ReadCountedText(Reader);

  TCellHyperlinkType Type;
  std::u16string Text;
  // Must be tested before kHasMoniker, because a UNC link carries both flags. The other way round,
  // its text would be taken for a class identifier.
  if (Flags & kMonikerSavedAsText) {
    Type = TCellHyperlinkType::hltUNC;
    Text = ReadCountedText(Reader);
  } else if (Flags & kHasMoniker) {
    const std::string_view Id = Reader.ReadBytes(kFileMonikerId.size());
    if (Id == ClassIdBytes(kFileMonikerId)) {
      Type = TCellHyperlinkType::hltFile;
      Text = ReadFileMoniker(Reader);
    } else if (Id == ClassIdBytes(kURLMonikerId)) {
      Type = TCellHyperlinkType::hltURL;
      Text = ReadURLMoniker(Reader);
    } else {
      // Fail throws, so Type is never used without a value.
      Reader.Fail();
    }
  } else {
    Type = TCellHyperlinkType::hltCurrentWorkbook;
    // Without a location the link still counts as a place in this workbook, with an empty text.
    if (Flags & kHasLocation) Text = ReadCountedText(Reader);
  }
  // Assigned only after the last read that can throw, which is what keeps the caller's values
  // intact on failure.
  AType = Type;
  ARowFirst = RowFirst;
  ARowLast = RowLast;
  AColFirst = ColFirst;
  AColLast = ColLast;
  AText = std::move(Text);
}

}  // namespace qm::xlswriter
