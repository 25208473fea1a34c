// FONT records and the font list.
#include "gridxls/font_records.h"

#include <algorithm>
#include <array>

#include "gridxls/biff_fields.h"
#include "gridxls/excel_string.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Translates between TGxFont and the bytes of a FONT record, and keeps fonts unique in the list.
// CreateFromGxFont and the getters use the same offsets, so a change to one side needs the same
// change on the other. AddFont builds a complete record first and compares raw bytes with those
// already listed, then turns the list position into the font index that callers store.
constexpr int32_t kHeightPos = 0;
constexpr int32_t kFontOptionsPos = 2;
constexpr int32_t kColorPos = 4;
constexpr int32_t kWeightPos = 6;
constexpr int32_t kEscapementPos = 8;
constexpr int32_t kUnderlinePos = 10;
constexpr int32_t kFamilyPos = 11;
constexpr int32_t kCharSetPos = 12;
constexpr int32_t kFontNamePos = 14;

constexpr uint16_t kItalic = 0x02;
constexpr uint16_t kStrikeOut = 0x08;
constexpr uint16_t kBoldWeight = 700;
constexpr uint16_t kNormalWeight = 400;
// Added on writing and subtracted on reading: palette colour 1 is stored as 8.
constexpr int32_t kFontColorOffset = 7;

// The position in this table is the numeric value of TGxUnderline, so its order must follow the
// enumeration. Writing indexes the table and reading searches it.
constexpr std::array<uint8_t, 5> kUnderlineCodes{0x00, 0x01, 0x02, 0x21, 0x22};

}  // namespace

// Position 3 stays index 3, while position 4 becomes index 5.
int32_t FontPositionToIndex(int32_t Position) { return Position < 4 ? Position : Position + 1; }

int32_t FontIndexToPosition(int32_t FontIndex, int32_t Count) {
  // Index 5 selects position 4, and the unused index 4 falls on position 3. In a list of four
  // fonts, index 5 is out of range and selects position 0.
  const int32_t position = FontIndex > 3 ? FontIndex - 1 : FontIndex;
  return position >= 0 && position < Count ? position : 0;
}

TFontRecord::TFontRecord(uint16_t aId, std::vector<uint8_t> aData) : TRecordKind(aId, std::move(aData)) {
  // The minimum covers the 14 fixed bytes and the count byte of the name, so the getters can read
  // their fields without checking the size again.
  if (DataSize() < kFontNamePos + 1) RaiseXls(msg::InvalidRecordId, {int64_t{Id()}});
}

std::unique_ptr<TFontRecord> TFontRecord::CreateFromGxFont(const TGxFont& aFont) {
  // The 1-byte count limits the name to 255 UTF-16 units; a longer one raises before any record is
  // made.
  const TExcelString name(1, aFont.Name, true);
  // The buffer must end exactly at kFontNamePos because the name is appended to it. The reserved
  // byte before the name keeps its 0.
  std::vector<uint8_t> data(static_cast<std::size_t>(kFontNamePos), 0);
  SetWord(data, kHeightPos, aFont.Size20);
  SetWord(data, kFontOptionsPos,
          (HasStyle(aFont.Style, TGxFontStyle::flsItalic) ? kItalic : 0) |
              (HasStyle(aFont.Style, TGxFontStyle::flsStrikeOut) ? kStrikeOut : 0));
  SetWord(data, kColorPos, aFont.ColorIndex + kFontColorOffset);
  SetWord(data, kWeightPos, HasStyle(aFont.Style, TGxFontStyle::flsBold) ? kBoldWeight : kNormalWeight);
  // One field holds both styles, so subscript wins when both are set.
  SetWord(data, kEscapementPos,
          HasStyle(aFont.Style, TGxFontStyle::flsSubscript)     ? 2
          : HasStyle(aFont.Style, TGxFontStyle::flsSuperscript) ? 1
                                                                : 0);
  SetByte(data, kUnderlinePos, kUnderlineCodes[static_cast<std::size_t>(aFont.Underline)]);
  SetByte(data, kFamilyPos, aFont.Family);
  SetByte(data, kCharSetPos, aFont.CharSet);
  const std::vector<uint8_t> nameBytes = name.Bytes();
  data.insert(data.end(), nameBytes.begin(), nameBytes.end());
  return std::make_unique<TFontRecord>(xlr::FONT, std::move(data));
}

std::u16string TFontRecord::Name() const {
  // The string constructor moves the record pointer and position it is given, so it gets local
  // copies.
  const TBaseRecord* record = this;
  int32_t pos = kFontNamePos;
  return TExcelString(1, record, pos).Value();
}

uint16_t TFontRecord::Height() const { return GetWord(Data(), kHeightPos); }

int32_t TFontRecord::ColorIndex() const { return GetWord(Data(), kColorPos) - kFontColorOffset; }

TGxFont TFontRecord::GxFont() const {
  TGxFont font;
  font.Name = Name();
  font.Size20 = Height();
  font.ColorIndex = ColorIndex();
  const uint16_t options = GetWord(Data(), kFontOptionsPos);
  TGxFontStyle style = TGxFontStyle::None;
  // Only a weight of exactly 700 reads as bold; 600, for example, gives a font without the bold
  // style.
  if (GetWord(Data(), kWeightPos) == kBoldWeight) style = style | TGxFontStyle::flsBold;
  if ((options & kItalic) != 0) style = style | TGxFontStyle::flsItalic;
  if ((options & kStrikeOut) != 0) style = style | TGxFontStyle::flsStrikeOut;
  const uint16_t escapement = GetWord(Data(), kEscapementPos);
  if (escapement == 1) style = style | TGxFontStyle::flsSuperscript;
  if (escapement == 2) style = style | TGxFontStyle::flsSubscript;
  font.Style = style;
  const uint8_t underline = GetByte(Data(), kUnderlinePos);
  const auto code = std::find(kUnderlineCodes.begin(), kUnderlineCodes.end(), underline);
  font.Underline =
      code != kUnderlineCodes.end() ? static_cast<TGxUnderline>(code - kUnderlineCodes.begin()) : TGxUnderline::fu_None;
  font.Family = GetByte(Data(), kFamilyPos);
  font.CharSet = GetByte(Data(), kCharSetPos);
  return font;
}

int32_t TFontRecordList::AddFont(const TGxFont& aFont) {
  std::unique_ptr<TFontRecord> font = TFontRecord::CreateFromGxFont(aFont);
  const std::span<const uint8_t> wanted = font->Data();
  for (int32_t i = 0; i < Count(); ++i) {
    const std::span<const uint8_t> have = Items(i)->Data();
    // Equality covers every byte, including the reserved one and the character width of the name.
    // The first match is reused, so adding the same TGxFont twice gives one index.
    if (std::equal(have.begin(), have.end(), wanted.begin(), wanted.end())) return FontPositionToIndex(i);
  }
  return FontPositionToIndex(Add(std::move(font)));
}

}  // namespace qm::gridxls
