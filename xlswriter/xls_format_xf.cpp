// Cell-format images, XF record bodies and the cell-format table.
#include "xlswriter/xls_format_xf.h"

#include <array>

#include "xlswriter/xls_fmt_bytes.h"

namespace qm::xlswriter {

namespace {

// Converts cell formats between TXFData, a fixed-size byte image used as table key, and the
// bit-packed XF record body. Writing and reading the record mirror each other, so a change to a
// shift, mask or offset on one side needs the same change on the other. The table follows a load,
// edit, save cycle over one shared edit buffer, where a new load or clear drops unsaved changes.
// It also remembers the image of the default format, so that the default's index can be found
// again after the table has been refilled.
constexpr uint16_t kLockedFlag = 0x0001;
constexpr uint16_t kStyleFlag = 0x0004;
constexpr uint16_t kStyleParent = 0xFFF0;  // parent 0xFFF in bits 4-15
constexpr uint8_t kWrapFlag = 0x08;
constexpr uint8_t kMergeFlag = 0x20;
constexpr uint8_t kNumberFormatUsed = 0x04;
constexpr uint32_t kColorBits = 0x7F;

// A value the library names, else the fallback.
template <class TEnum>
TEnum EnumOrDefault(uint32_t value, TEnum last, TEnum fallback) {
  // The value is unsigned, so testing the upper end is enough. Record fields can hold numbers
  // beyond the last enumerator, and those take the fallback instead of becoming an unnamed enum
  // value.
  return value <= static_cast<uint32_t>(last) ? static_cast<TEnum>(value) : fallback;
}

TXLBorderStyle BorderStyleOf(uint32_t nibble) {
  return EnumOrDefault(nibble, TXLBorderStyle::bsSlantedDashDot, TXLBorderStyle::bsNone);
}

// The colour value of a border, present only with a line on that edge.
uint32_t BorderIcv(TXLBorderStyle style, TXLColorIndex color) {
  // The mask applies to the colour branch and keeps the result within seven bits, so that it
  // cannot spill into the neighbouring colour packed from bit 7 on.
  return style == TXLBorderStyle::bsNone ? 0 : ColorIndexToIcv(color) & kColorBits;
}

TXLColorIndex ColorOfBits(uint32_t bits, int shift) {
  return IcvToColorIndex(static_cast<uint16_t>((bits >> shift) & kColorBits));
}

// A solid fill shows the pattern's first colour, so the library's
// background colour goes there.
bool SwapsPatternColors(TXLPattern pattern) { return pattern == TXLPattern::xlPatternSolid; }

}  // namespace

std::string XFDataImage(const TXFData& XF) {
  std::string image;
  image.reserve(kXFDataImageSize);
  FmtAppendU16(image, XF.FontIndex);
  FmtAppendU16(image, XF.FormatIndex);
  // The order here defines the image layout: element k lands at byte 4 + k, where XFDataFromImage
  // looks for it. Indent is element 8 and is read from byte 12. A new field has to be added in
  // both places.
  const std::array<uint8_t, kXFDataImageSize - 4> fields = {
      static_cast<uint8_t>(XF.HAlign),          static_cast<uint8_t>(XF.VAlign),
      XF.Rotation,                              XF.Wrap,
      static_cast<uint8_t>(XF.FillPattern),     XF.FgColor,
      XF.BgColor,                               XF.Merge,
      XF.Indent,                                XF.LeftBorderColor,
      XF.RightBorderColor,                      XF.TopBorderColor,
      XF.BottomBorderColor,                     static_cast<uint8_t>(XF.LeftBorderStyle),
      static_cast<uint8_t>(XF.RightBorderStyle), static_cast<uint8_t>(XF.TopBorderStyle),
      static_cast<uint8_t>(XF.BottomBorderStyle), XF.StyleXF,
      XF.Locked,
  };
  for (uint8_t field : fields) FmtAppendU8(image, field);
  return image;
}

TXFData XFDataFromImage(std::string_view Image) {
  TXFData xf;
  // An image of another size yields a default format instead of being read past its end.
  if (Image.size() != kXFDataImageSize) return xf;
  auto byte = [&](size_t offset) { return FmtReadU8(Image, offset); };
  xf.FontIndex = FmtReadU16(Image, 0);
  xf.FormatIndex = FmtReadU16(Image, 2);
  // Enum bytes are cast unchecked here and below, unlike in RecordToXFData, because an image is
  // expected to come from XFDataImage.
  xf.HAlign = static_cast<TCellHAlignment>(byte(4));
  xf.VAlign = static_cast<TCellVAlignment>(byte(5));
  xf.Rotation = byte(6);
  xf.Wrap = byte(7) != 0;
  xf.FillPattern = static_cast<TXLPattern>(byte(8));
  xf.FgColor = byte(9);
  xf.BgColor = byte(10);
  xf.Merge = byte(11) != 0;
  xf.Indent = byte(12);
  xf.LeftBorderColor = byte(13);
  xf.RightBorderColor = byte(14);
  xf.TopBorderColor = byte(15);
  xf.BottomBorderColor = byte(16);
  xf.LeftBorderStyle = static_cast<TXLBorderStyle>(byte(17));
  xf.RightBorderStyle = static_cast<TXLBorderStyle>(byte(18));
  xf.TopBorderStyle = static_cast<TXLBorderStyle>(byte(19));
  xf.BottomBorderStyle = static_cast<TXLBorderStyle>(byte(20));
  xf.StyleXF = byte(21) != 0;
  xf.Locked = byte(22) != 0;
  return xf;
}

std::string XFDataToRecord(const TXFData& XF) {
  std::string body;
  body.reserve(kXFRecordSize);
  FmtAppendU16(body, XF.FontIndex);
  FmtAppendU16(body, XF.FormatIndex);

  uint16_t protection = XF.Locked ? kLockedFlag : 0;
  // A style format carries the parent value 0xFFF, a cell format parent 0. A locked style
  // therefore gives 0x0001 | 0x0004 | 0xFFF0 = 0xFFF5.
  if (XF.StyleXF) protection |= kStyleFlag | kStyleParent;
  FmtAppendU16(body, protection);

  // Horizontal alignment takes bits 0-2, wrap bit 3 and vertical alignment bits 4-6. Values 2 and
  // 1 with wrap on give 0x02 | 0x08 | 0x10 = 0x1A.
  FmtAppendU8(body, static_cast<uint8_t>((static_cast<uint8_t>(XF.HAlign) & 0x07) | (XF.Wrap ? kWrapFlag : 0) |
                                         ((static_cast<uint8_t>(XF.VAlign) & 0x07) << 4)));
  FmtAppendU8(body, XF.Rotation);
  FmtAppendU8(body, static_cast<uint8_t>((XF.Indent & kMaxIndent) | (XF.Merge ? kMergeFlag : 0)));
  FmtAppendU8(body, kNumberFormatUsed);

  // One nibble per edge, left lowest: styles 1, 2, 3 and 4 for left, right, top and bottom give
  // 0x4321.
  FmtAppendU16(body, static_cast<uint16_t>(static_cast<uint16_t>(XF.LeftBorderStyle) |
                                           (static_cast<uint16_t>(XF.RightBorderStyle) << 4) |
                                           (static_cast<uint16_t>(XF.TopBorderStyle) << 8) |
                                           (static_cast<uint16_t>(XF.BottomBorderStyle) << 12)));

  // Bytes 12-17: left and right colours, then top and bottom colours and
  // the fill pattern in the u32 that starts at byte 14.
  const uint32_t sideColors =
      BorderIcv(XF.LeftBorderStyle, XF.LeftBorderColor) | (BorderIcv(XF.RightBorderStyle, XF.RightBorderColor) << 7);
  // Top colour in bits 0-6, bottom colour in bits 7-13 and the pattern in bits 26-31. The cast to
  // 32 bits comes before the shift because 26 places would overflow a narrower type.
  const uint32_t lowerColorsAndPattern = BorderIcv(XF.TopBorderStyle, XF.TopBorderColor) |
                                         (BorderIcv(XF.BottomBorderStyle, XF.BottomBorderColor) << 7) |
                                         (static_cast<uint32_t>(XF.FillPattern) << 26);
  FmtAppendU16(body, static_cast<uint16_t>(sideColors));
  FmtAppendU32(body, lowerColorsAndPattern);

  const bool swap = SwapsPatternColors(XF.FillPattern);
  // For a solid fill BgColor goes into the low seven bits and FgColor above it; other patterns
  // keep FgColor low.
  const uint16_t first = ColorIndexToIcv(swap ? XF.BgColor : XF.FgColor) & kColorBits;
  const uint16_t second = ColorIndexToIcv(swap ? XF.FgColor : XF.BgColor) & kColorBits;
  FmtAppendU16(body, static_cast<uint16_t>(first | (second << 7)));
  return body;
}

bool RecordToXFData(std::string_view Body, TXFData& XF) {
  // Longer bodies are accepted and their extra bytes ignored. XF keeps its old value on failure,
  // since the fields are gathered in a local copy first.
  if (Body.size() < kXFRecordSize) return false;
  TXFData xf;
  xf.FontIndex = FmtReadU16(Body, 0);
  xf.FormatIndex = FmtReadU16(Body, 2);
  const uint16_t protection = FmtReadU16(Body, 4);
  xf.Locked = (protection & kLockedFlag) != 0;
  xf.StyleXF = (protection & kStyleFlag) != 0;

  const uint8_t alignment = FmtReadU8(Body, 6);
  xf.HAlign = EnumOrDefault(alignment & 0x07u, TCellHAlignment::xlHAlignCenterAcrossSelection,
                            TCellHAlignment::xlHAlignGeneral);
  xf.Wrap = (alignment & kWrapFlag) != 0;
  xf.VAlign = EnumOrDefault((alignment >> 4) & 0x07u, TCellVAlignment::xlVAlignJustify, TCellVAlignment::xlVAlignBottom);
  xf.Rotation = FmtReadU8(Body, 7);
  xf.Indent = FmtReadU8(Body, 8) & kMaxIndent;

  // Byte 9, where the writer puts kNumberFormatUsed, is skipped.
  const uint16_t lines = FmtReadU16(Body, 10);
  xf.LeftBorderStyle = BorderStyleOf(lines & 0x0Fu);
  xf.RightBorderStyle = BorderStyleOf((lines >> 4) & 0x0Fu);
  xf.TopBorderStyle = BorderStyleOf((lines >> 8) & 0x0Fu);
  xf.BottomBorderStyle = BorderStyleOf((lines >> 12) & 0x0Fu);

  const uint32_t sideColors = FmtReadU16(Body, 12);
  const uint32_t lowerColorsAndPattern = FmtReadU32(Body, 14);
  // The writer stores 0 as the colour of an edge without a line, so a colour set on such an edge
  // is lost on the way through a record.
  xf.LeftBorderColor = ColorOfBits(sideColors, 0);
  xf.RightBorderColor = ColorOfBits(sideColors, 7);
  xf.TopBorderColor = ColorOfBits(lowerColorsAndPattern, 0);
  xf.BottomBorderColor = ColorOfBits(lowerColorsAndPattern, 7);
  // The shift leaves the six pattern bits. The pattern has to be known before the pattern colours
  // are read, because it decides which of them is which.
  xf.FillPattern = EnumOrDefault(lowerColorsAndPattern >> 26, TXLPattern::xlPatternGray8, TXLPattern::xlPatternNone);

  const uint32_t patternColors = FmtReadU16(Body, 18);
  const bool swap = SwapsPatternColors(xf.FillPattern);
  // Undoes the exchange made when writing: for a solid fill FgColor comes from bits 7-13 and
  // BgColor from bits 0-6.
  xf.FgColor = ColorOfBits(patternColors, swap ? 7 : 0);
  xf.BgColor = ColorOfBits(patternColors, swap ? 0 : 7);
  XF = xf;
  return true;
}

// Font, alignment, rotation, colours and StyleXF are not looked at, so a format that differs from
// the default in its font alone still counts as plain. An unlocked cell does not.
bool IsPlainXFData(const TXFData& XF) {
  return XF.FormatIndex == 0 && !XF.Wrap && XF.FillPattern == TXLPattern::xlPatternNone && !XF.Merge &&
         XF.Indent == 0 && XF.Locked && XF.LeftBorderStyle == TXLBorderStyle::bsNone &&
         XF.RightBorderStyle == TXLBorderStyle::bsNone && XF.TopBorderStyle == TXLBorderStyle::bsNone &&
         XF.BottomBorderStyle == TXLBorderStyle::bsNone;
}

int BorderStyleWidth(TXLBorderStyle Style) {
  switch (Style) {
    case TXLBorderStyle::bsThick:
    case TXLBorderStyle::bsDouble:
    case TXLBorderStyle::bsMediumDashed:
    case TXLBorderStyle::bsMediumDashDot:
    case TXLBorderStyle::bsMediumDashDotDot:
      return 2;
    // bsNone also ends up here and gives 1, so a caller has to test for the absence of a line
    // itself.
    default:
      return 1;
  }
}

TVirtualXFTable::TVirtualXFTable() {
  ClearBuffer();
  FDefaultIndex = SaveChangedBuffer();
  // The load fills FBuffer, which ClearBuffer had emptied, with the stored image; the next line
  // keeps it as the key for UpdateDefaultIndex.
  LoadXFToBuffer(FDefaultIndex);
  FDefaultBuffer = FBuffer;
}

TXFData& TVirtualXFTable::LoadXFToBuffer(int AIndex) {
  FBuffer = FDataTable.GetItem(AIndex);
  FXFData = XFDataFromImage(FBuffer);
  return FXFData;
}

TXFData& TVirtualXFTable::ClearBuffer() {
  FXFData = TXFData();
  FBuffer.clear();
  return FXFData;
}

// The old image and the new one both go to the data table, and the returned index may differ from
// the one loaded, so the caller has to store it.
int TVirtualXFTable::SaveChangedBuffer() { return FDataTable.ChangeItem(FBuffer, XFDataImage(FXFData)); }

int TVirtualXFTable::SaveChangedBufferWithDuplicates() {
  return FDataTable.AddItemWithDuplicates(XFDataImage(FXFData));
}

// FDefaultIndex and FDefaultBuffer stay as they were, so the index is stale until
// UpdateDefaultIndex runs.
void TVirtualXFTable::Clear() {
  FDataTable.Clear();
  ClearBuffer();
}

void TVirtualXFTable::UpdateDefaultIndex() {
  int index = FDataTable.FindItem(FDefaultBuffer);
  if (index < 0) {
    // Reached when no entry equals the remembered default image. The edit buffer is reset to save
    // a default format, which discards pending edits; when the entry is found, the buffer is left
    // alone.
    ClearBuffer();
    index = SaveChangedBuffer();
  }
  FDefaultIndex = index;
}

}  // namespace qm::xlswriter
