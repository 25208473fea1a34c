// XF records and the XF list.
#include "gridxls/xf_records.h"

#include <algorithm>

#include "gridxls/biff_fields.h"
#include "gridxls/xls_messages.h"

namespace qm::gridxls {

namespace {

// Byte offsets into the XF data, shared by the writer and the readers below. Each field is a
// 16-bit word except the one at kTopColorPos, which is 32 bits wide and reaches up to
// kFillColorPos.
constexpr int32_t kFontPos = 0;
constexpr int32_t kFormatPos = 2;
constexpr int32_t kProtectionPos = 4;
constexpr int32_t kAlignmentPos = 6;
constexpr int32_t kIndentPos = 8;
constexpr int32_t kBorderStylePos = 10;
constexpr int32_t kSideColorPos = 12;
constexpr int32_t kTopColorPos = 14;
constexpr int32_t kFillColorPos = 18;

constexpr uint16_t kAllAttributesUsed = 0xFC00;
// Added to an engine colour to get the stored icv, so colour 1 is stored as 8.
constexpr int32_t kXFColorOffset = 7;
constexpr uint32_t kColorMask = 0x7F;

// A side border colour as written: clamped into the palette's icv 8..64.
uint32_t SideColor(int32_t ColorIndex) {
  // The mask comes before the clamp: colour 1 gives 8, colour 0 gives 7 and is raised to 8, colour
  // 60 gives 67 and is cut to 64.
  const uint32_t icv = static_cast<uint32_t>(ColorIndex + kXFColorOffset) & kColorMask;
  return std::clamp<uint32_t>(icv, 8, 64);
}

// Not clamped, so a fill colour of 0 is stored as 7 and GxFormat gets 0 back.
uint32_t RawColor(int32_t ColorIndex) { return static_cast<uint32_t>(ColorIndex + kXFColorOffset) & kColorMask; }

// A border colour read back: above 7 the engine colour, else colour 1.
int32_t BorderColor(uint32_t icv) { return icv > 7 ? static_cast<int32_t>(icv) - kXFColorOffset : 1; }

// Takes count bits starting at bit first, counted from the lowest: Bits(0x4321, 8, 4) is 3. count
// must stay below 32 for the shift to be defined.
uint32_t Bits(uint32_t value, int32_t first, int32_t count) { return (value >> first) & ((1u << count) - 1); }

// Colours outside the vector are skipped; a fill colour can come out as low as -7.
void Mark(std::vector<bool>& UsedColors, int32_t Color) {
  if (Color >= 0 && Color < static_cast<int32_t>(UsedColors.size())) UsedColors[static_cast<std::size_t>(Color)] = true;
}

}  // namespace

// Refusing short data here lets the other methods read at fixed offsets without checking the
// length.
TXFRecord::TXFRecord(uint16_t aId, std::vector<uint8_t> aData) : TRecordKind(aId, std::move(aData)) {
  if (DataSize() < XFDataSize) RaiseXls(msg::InvalidRecordId, {int64_t{Id()}});
}

// Packs Fmt into the bit layout that GxFormat unpacks, so the two must change together. The font
// and number format go through their lists, and the record keeps the indexes these return.
std::unique_ptr<TXFRecord> TXFRecord::CreateFromFormat(const TGxFormat& Fmt, TFontRecordList& FontList,
                                                       TFormatRecordList& FormatList) {
  std::vector<uint8_t> data(XFDataSize, 0);
  const TGxBorders& b = Fmt.Borders;
  SetWord(data, kFontPos, FontList.AddFont(Fmt.Font));
  SetWord(data, kFormatPos, FormatList.AddFormat(Fmt.Format));
  // Bits 4 to 15, which GxFormat reads as Parent, stay 0.
  SetWord(data, kProtectionPos, (Fmt.Locked ? 1 : 0) | (Fmt.Hidden ? 2 : 0));
  // Horizontal alignment 2 with wrap, vertical alignment 1 and rotation 90 gives 2 + 8 + 16 +
  // 23040 = 0x5A1A.
  SetWord(data, kAlignmentPos,
          static_cast<int32_t>(Fmt.HAlignment) + (Fmt.WrapText ? 8 : 0) + static_cast<int32_t>(Fmt.VAlignment) * 16 +
              Fmt.Rotation * 256);
  // Only the low four bits of Indent are kept, so 17 would be stored as 1.
  SetWord(data, kIndentPos, (Fmt.Indent & 15) + (Fmt.ShrinkToFit ? 16 : 0) + kAllAttributesUsed);
  // Four bits a side, left lowest: left 1, right 2, top 0 and bottom 5 give 0x5021.
  SetWord(data, kBorderStylePos,
          static_cast<int32_t>(b.Left.Style) + static_cast<int32_t>(b.Right.Style) * 16 +
              static_cast<int32_t>(b.Top.Style) * 256 + static_cast<int32_t>(b.Bottom.Style) * 4096);
  SetWord(data, kSideColorPos,
          static_cast<int32_t>(SideColor(b.Left.ColorIndex) + SideColor(b.Right.ColorIndex) * 128 +
                               static_cast<uint32_t>(b.DiagonalStyle) * 16384));
  // Pattern counts from 1 but is stored from 0 in the top six bits, so it must lie in 1 to 64.
  SetCardinal(data, kTopColorPos,
              SideColor(b.Top.ColorIndex) + SideColor(b.Bottom.ColorIndex) * 128 +
                  (RawColor(b.Diagonal.ColorIndex) << 14) + (static_cast<uint32_t>(b.Diagonal.Style) << 21) +
                  (static_cast<uint32_t>(Fmt.FillPattern.Pattern - 1) << 26));
  SetWord(data, kFillColorPos,
          static_cast<int32_t>(RawColor(Fmt.FillPattern.FgColorIndex) + RawColor(Fmt.FillPattern.BgColorIndex) * 128));
  return std::make_unique<TXFRecord>(xlr::XF, std::move(data));
}

uint16_t TXFRecord::FontIndex() const { return GetWord(Data(), kFontPos); }
uint16_t TXFRecord::FormatIndex() const { return GetWord(Data(), kFormatPos); }

// The stored index is not itself a list position. Callers here make sure the font list is not
// empty first.
int32_t TXFRecord::GetActualFontIndex(const TFontRecordList& FontList) const {
  return FontIndexToPosition(FontIndex(), FontList.Count());
}

// With an empty font list the format keeps its default font. Border colours need not survive a
// round trip, as SideColor clamps them and BorderColor turns any icv up to 7 into 1.
TGxFormat TXFRecord::GxFormat(const TFontRecordList& FontList, TFormatRecordList& FormatList) const {
  TGxFormat fmt;
  if (FontList.Count() > 0) fmt.Font = FontList.Items(GetActualFontIndex(FontList))->GxFont();
  const uint32_t styles = GetWord(Data(), kBorderStylePos);
  const uint32_t sides = GetWord(Data(), kSideColorPos);
  const uint32_t topBottom = GetCardinal(Data(), kTopColorPos);
  const uint32_t fill = GetWord(Data(), kFillColorPos);
  const uint32_t protection = GetWord(Data(), kProtectionPos);
  const uint32_t alignment = GetWord(Data(), kAlignmentPos);
  const uint32_t indent = GetWord(Data(), kIndentPos);
  TGxBorders& b = fmt.Borders;
  b.Left = {static_cast<TGxBorderStyle>(Bits(styles, 0, 4)), BorderColor(Bits(sides, 0, 7))};
  b.Right = {static_cast<TGxBorderStyle>(Bits(styles, 4, 4)), BorderColor(Bits(sides, 7, 7))};
  b.Top = {static_cast<TGxBorderStyle>(Bits(styles, 8, 4)), BorderColor(Bits(topBottom, 0, 7))};
  b.Bottom = {static_cast<TGxBorderStyle>(Bits(styles, 12, 4)), BorderColor(Bits(topBottom, 7, 7))};
  b.Diagonal = {static_cast<TGxBorderStyle>(Bits(topBottom, 21, 4)), BorderColor(Bits(topBottom, 14, 7))};
  b.DiagonalStyle = static_cast<TGxDiagonalBorder>(Bits(sides, 14, 2));
  fmt.Format = FormatList.GetFormat(FormatIndex());
  fmt.FillPattern.Pattern = static_cast<int32_t>(Bits(topBottom, 26, 6)) + 1;
  // Unlike border colours, fill colours have no fallback: a stored 0 becomes -7.
  fmt.FillPattern.FgColorIndex = static_cast<int32_t>(Bits(fill, 0, 7)) - kXFColorOffset;
  fmt.FillPattern.BgColorIndex = static_cast<int32_t>(Bits(fill, 7, 7)) - kXFColorOffset;
  fmt.HAlignment = static_cast<THGxAlignment>(Bits(alignment, 0, 3));
  fmt.VAlignment = static_cast<TVGxAlignment>(Bits(alignment, 4, 3));
  fmt.WrapText = Bits(alignment, 3, 1) != 0;
  fmt.Rotation = static_cast<uint8_t>(Bits(alignment, 8, 8));
  fmt.Locked = Bits(protection, 0, 1) != 0;
  fmt.Hidden = Bits(protection, 1, 1) != 0;
  fmt.Parent = static_cast<int32_t>(Bits(protection, 4, 12));
  fmt.ShrinkToFit = Bits(indent, 4, 1) != 0;
  fmt.Indent = static_cast<uint8_t>(Bits(indent, 0, 4));
  return fmt;
}

// A border colour counts only where its line style is not 0, because CreateFromFormat stores a
// colour even for a side without a line.
void TXFRecord::FillUsedColors(std::vector<bool>& UsedColors, const TFontRecordList& FontList) const {
  const uint32_t styles = GetWord(Data(), kBorderStylePos);
  const uint32_t sides = GetWord(Data(), kSideColorPos);
  const uint32_t topBottom = GetCardinal(Data(), kTopColorPos);
  const uint32_t fill = GetWord(Data(), kFillColorPos);
  // Left, right, top, bottom: the same order as the style bits, so side indexes both.
  const uint32_t colors[4] = {Bits(sides, 0, 7), Bits(sides, 7, 7), Bits(topBottom, 0, 7), Bits(topBottom, 7, 7)};
  for (int32_t side = 0; side < 4; ++side)
    if (Bits(styles, 4 * side, 4) != 0) Mark(UsedColors, BorderColor(colors[side]));
  if (Bits(topBottom, 21, 4) != 0) Mark(UsedColors, BorderColor(Bits(topBottom, 14, 7)));
  const uint32_t pattern = Bits(topBottom, 26, 6) + 1;
  // Pattern 1 uses neither fill colour and pattern 2 only the foreground; the others mark both.
  if (pattern != 1) {
    Mark(UsedColors, static_cast<int32_t>(Bits(fill, 0, 7)) - kXFColorOffset);
    if (pattern != 2) Mark(UsedColors, static_cast<int32_t>(Bits(fill, 7, 7)) - kXFColorOffset);
  }
  if (FontList.Count() > 0) Mark(UsedColors, FontList.Items(GetActualFontIndex(FontList))->ColorIndex());
}

// Gives the first record whose data matches byte for byte, length included, so records that differ
// only in bits GxFormat ignores count as different. Index is -1 when none matches.
bool TXFRecordList::FindFormat(const TXFRecord& XF, int32_t& Index) const {
  const std::span<const uint8_t> wanted = XF.Data();
  for (int32_t i = 0; i < Count(); ++i) {
    const std::span<const uint8_t> have = Items(i)->Data();
    if (std::equal(have.begin(), have.end(), wanted.begin(), wanted.end())) {
      Index = i;
      return true;
    }
  }
  Index = -1;
  return false;
}

// Entry i tells whether engine colour i is used by some XF; colours from ColorCount up are left
// out, and a negative ColorCount gives an empty result.
std::vector<bool> TXFRecordList::GetUsedColors(int32_t ColorCount, const TFontRecordList& FontList) const {
  std::vector<bool> used(static_cast<std::size_t>(std::max(ColorCount, 0)), false);
  for (int32_t i = 0; i < Count(); ++i) Items(i)->FillUsedColors(used, FontList);
  return used;
}

}  // namespace qm::gridxls
