// BIFF8 strings read from and written to record data.
#include "gridxls/excel_string.h"

#include <algorithm>

#include "gridxls/biff_fields.h"
#include "gridxls/ole2_file.h"
#include "gridxls/record_readers.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Parses a BIFF8 string out of a chain of records, or builds one from text, and lays it out as
// bytes again. Both constructors leave the characters in just one of two buffers, and bit 0 of
// fOptionFlags tells which; Value, Bytes and Compare pick their branch by that bit, so flag and
// buffer must change together. Bytes alone produces the stored layout, and SaveToStream and
// CopyToPtr pass its result on.
constexpr uint8_t kWide = 0x01;
constexpr uint8_t kFarEast = 0x04;
constexpr uint8_t kRichText = 0x08;

// Data bytes from aPos to the end of aRecord's continuation, so that a
// length read from a file is checked before anything is allocated for it.
int64_t BytesToEndOfChain(const TBaseRecord* aRecord, int32_t aPos) {
  // Only the first record is partly consumed, so aPos is taken off once. With 20 data bytes, aPos
  // 15 and one continuation of 8 bytes, the result is 5 + 8 = 13.
  int64_t total = int64_t{aRecord->DataSize()} - aPos;
  for (const TBaseRecord* link = aRecord->Continue(); link != nullptr; link = link->Continue())
    total += link->DataSize();
  return total;
}

// The count is 64-bit because a far-east size can reach 0xFFFFFFFF, which would turn negative as
// int32_t and pass the check. A count of 0 gives an empty block.
std::vector<uint8_t> ReadBlock(const TBaseRecord*& aRecord, int32_t& Ofs, int64_t count) {
  if (count > BytesToEndOfChain(aRecord, Ofs)) RaiseXls(msg::ErrorReadingRecord);
  std::vector<uint8_t> block(static_cast<std::size_t>(count));
  ReadRecordData(aRecord, Ofs, static_cast<int32_t>(count), block.data());
  return block;
}

}  // namespace

TExcelString::TExcelString(int32_t aStrLenLength, const TBaseRecord*& aRecord, int32_t& Ofs)
    : fStrLenLength(aStrLenLength) {
  if (aStrLenLength != 1 && aStrLenLength != 2) RaiseXls(msg::StrLenLengthInvalid);
  uint8_t head[2] = {0, 0};
  ReadRecordData(aRecord, Ofs, aStrLenLength, head);
  // The low byte comes first. A 1-byte count leaves head[1] at 0, so 05 gives 5, while the two
  // bytes 2C 01 give 300.
  fStrLen = static_cast<uint16_t>(head[0] | (head[1] << 8));
  ReadRecordData(aRecord, Ofs, 1, &fOptionFlags);
  if (HasRichText()) {
    ReadRecordData(aRecord, Ofs, 2, head);
    fNumberRichTextFormats = static_cast<uint16_t>(head[0] | (head[1] << 8));
  }
  if (HasFarInfo()) {
    uint8_t size[4];
    ReadRecordData(aRecord, Ofs, 4, size);
    fFarEastDataSize = GetCardinal(size, 0);
  }
  int32_t charsRead = 0;
  // A CONTINUE record that resumes the characters restates their width, so the read works on
  // copies of the flags. fOptionFlags keeps the rich-text and far-east bits of the header, which
  // Bytes and TotalSize need later.
  uint8_t segmentFlags = fOptionFlags;
  uint8_t wideFlags = fOptionFlags & kWide;
  ReadRecordString(aRecord, Ofs, fShortData, fStrLen, charsRead, segmentFlags, wideFlags, fWideData);
  if ((wideFlags & kWide) != 0) {
    fOptionFlags |= kWide;
    fShortData.clear();
  } else {
    fWideData.clear();
  }
  // Without the matching option bit the run count and far-east size are still 0, so these two
  // calls read nothing. The runs must be read first, as they are stored ahead of the far-east
  // bytes.
  fRichTextFormats = ReadBlock(aRecord, Ofs, int64_t{4} * fNumberRichTextFormats);
  fFarEastData = ReadBlock(aRecord, Ofs, fFarEastDataSize);
}

TExcelString::TExcelString(int32_t aStrLenLength, std::u16string_view s, bool ForceWide)
    : fStrLenLength(aStrLenLength) {
  // The limit counts UTF-16 units, so a surrogate pair uses two of the 255 or 65535.
  const std::size_t limit = aStrLenLength == 1 ? 0xFF : 0xFFFF;
  if (s.size() > limit) RaiseXls(msg::InvalidStringRecord);
  fStrLen = static_cast<uint16_t>(s.size());
  if (ForceWide || IsWide(s)) {
    fOptionFlags = kWide;
    fWideData = s;
  } else {
    fShortData = WideToCompressed(s);
  }
}

std::u16string TExcelString::Value() const {
  return (fOptionFlags & kWide) != 0 ? fWideData : CompressedToWide(fShortData);
}

// The count field is included here even if Bytes is told to leave it out. Three 8-bit characters
// with a 2-byte count take 2 + 1 + 3 = 6 bytes; two rich-text runs add 2 + 8, making 16.
int32_t TExcelString::TotalSize() const {
  int32_t size = fStrLenLength + 1 + fStrLen * CharSize();
  if (HasRichText()) size += 2 + 4 * fNumberRichTextFormats;
  if (HasFarInfo()) size += 4 + static_cast<int32_t>(fFarEastDataSize);
  return size;
}

std::vector<uint8_t> TExcelString::Bytes(bool IncludeLen) const {
  if (IncludeLen && fStrLenLength != 1 && fStrLenLength != 2) RaiseXls(msg::StrLenLengthInvalid);
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(TotalSize()));
  auto put16 = [&](uint32_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  };
  if (IncludeLen) {
    if (fStrLenLength == 1) bytes.push_back(static_cast<uint8_t>(fStrLen));
    else put16(fStrLen);
  }
  bytes.push_back(fOptionFlags);
  if (HasRichText()) put16(fNumberRichTextFormats);
  if (HasFarInfo()) {
    // Writing the low half first gives a little-endian 32-bit size, matching the order of put16.
    put16(fFarEastDataSize & 0xFFFF);
    put16(fFarEastDataSize >> 16);
  }
  if ((fOptionFlags & kWide) != 0) {
    for (char16_t c : fWideData) put16(c);
  } else {
    bytes.insert(bytes.end(), fShortData.begin(), fShortData.end());
  }
  if (HasRichText()) bytes.insert(bytes.end(), fRichTextFormats.begin(), fRichTextFormats.end());
  if (HasFarInfo()) bytes.insert(bytes.end(), fFarEastData.begin(), fFarEastData.end());
  return bytes;
}

void TExcelString::SaveToStream(TOle2File& DataStream, bool IncludeLen) const {
  const std::vector<uint8_t> bytes = Bytes(IncludeLen);
  DataStream.WriteMem(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void TExcelString::CopyToPtr(std::span<uint8_t> Ptr, int32_t aPos, bool IncludeLen) const {
  const std::vector<uint8_t> bytes = Bytes(IncludeLen);
  // The check comes before the copy, so Ptr is untouched when this raises. Six bytes at aPos 4
  // need a span of at least 10.
  if (aPos < 0 || static_cast<std::size_t>(aPos) + bytes.size() > Ptr.size()) RaiseXls(msg::ErrorReadingRecord);
  std::copy(bytes.begin(), bytes.end(), Ptr.begin() + aPos);
}

// Count width and option flags are compared before any text, so both strings have the same
// character size further down. 8-bit strings order by length first, 16-bit ones by the first
// differing character and then by length: "b" comes before "aa" as 8-bit text but after it as
// 16-bit text.
int32_t TExcelString::Compare(const TExcelString& Str2) const {
  if (fStrLenLength != Str2.fStrLenLength) return fStrLenLength - Str2.fStrLenLength;
  if (fOptionFlags != Str2.fOptionFlags) return int32_t{fOptionFlags} - int32_t{Str2.fOptionFlags};
  if ((fOptionFlags & kWide) == 0) {
    if (fShortData.size() != Str2.fShortData.size())
      return fShortData.size() < Str2.fShortData.size() ? -1 : 1;
    for (std::size_t i = 0; i < fShortData.size(); ++i)
      if (fShortData[i] != Str2.fShortData[i])
        return int32_t{static_cast<uint8_t>(fShortData[i])} - int32_t{static_cast<uint8_t>(Str2.fShortData[i])};
    return 0;
  }
  const std::size_t common = std::min(fWideData.size(), Str2.fWideData.size());
  for (std::size_t i = 0; i < common; ++i)
    if (fWideData[i] != Str2.fWideData[i]) return int32_t{fWideData[i]} - int32_t{Str2.fWideData[i]};
  return static_cast<int32_t>(fWideData.size()) - static_cast<int32_t>(Str2.fWideData.size());
}

}  // namespace qm::gridxls
