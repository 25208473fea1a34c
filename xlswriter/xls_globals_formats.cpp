// The format records of the workbook globals: FONT, FORMAT, XF, STYLE and
// PALETTE.
#include "xlswriter/xls_font.h"
#include "xlswriter/xls_globals.h"

#include <array>

#include "xlswriter/xls_fmt_bytes.h"
#include "xlswriter/xls_workbook.h"
#include "xlswriter/xls_writer_record.h"

namespace qm::xlswriter {

namespace {

// Writes the format tables that cells refer to by index: fonts, number formats, cell formats,
// styles and the palette. In memory a cell format names its font and number format by table
// position, while the file uses other numbers, so WriteXFs translates both on the way out. The
// built-in XFs, their count and the style table depend on one another's positions and must be
// changed together. Each writer appends its records at once, so the order of the calls is the
// order in the file.
constexpr uint16_t kBuiltInXFCount = 21;

// Fifteen style XFs (0-14), the default cell XF (15), then the style XFs
// of the five number styles (16-20) with their format ids.
constexpr std::array<uint8_t, kXFRecordSize> kStyleXF = {0x00, 0x00, 0x00, 0x00, 0xF5, 0xFF, 0x20, 0x00, 0x00, 0x00,
                                                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x20};
constexpr std::array<uint8_t, kXFRecordSize> kDefaultCellXF = {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x20,
                                                               0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                               0x00, 0x00, 0x00, 0x00, 0xC0, 0x20};
constexpr std::array<uint8_t, kXFRecordSize> kNumberStyleXF = {0x01, 0x00, 0x00, 0x00, 0xF5, 0xFF, 0x20,
                                                               0x00, 0x00, 0xF8, 0x00, 0x00, 0x00, 0x00,
                                                               0x00, 0x00, 0x00, 0x00, 0xC0, 0x20};
// The low byte of the format id, which follows the 2-byte font index. The ids in use all fit in
// one byte, so the high byte stays 0.
constexpr size_t kNumberStyleFormatByte = 2;
// Position i belongs to XF 16 + i, and kBuiltInStyles relies on this order: the third entry, 0x09,
// lands in XF 18, which is the Percent style.
constexpr std::array<uint8_t, 5> kNumberStyleFormats = {0x2C, 0x2A, 0x09, 0x2B, 0x29};
// Together with the default cell XF and the five number styles this must add up to
// kBuiltInXFCount: 15 + 1 + 5 = 21.
constexpr int kStyleXFCount = 15;

// The view refers to the array itself, so it may only be given arrays that outlive its use, such
// as the constants above.
std::string_view BodyOf(const std::array<uint8_t, kXFRecordSize>& ABytes) {
  return {reinterpret_cast<const char*>(ABytes.data()), ABytes.size()};
}

void WriteBuiltInXFs(TBiffRecordWriter& ARecords) {
  for (int i = 0; i < kStyleXFCount; ++i) ARecords.WriteRecord(kRecordXF, BodyOf(kStyleXF));
  ARecords.WriteRecord(kRecordXF, BodyOf(kDefaultCellXF));
  for (uint8_t formatId : kNumberStyleFormats) {
    std::string body(BodyOf(kNumberStyleXF));
    body[kNumberStyleFormatByte] = static_cast<char>(formatId);
    ARecords.WriteRecord(kRecordXF, body);
  }
}

// Ties a built-in style to its XF by position in the run that WriteBuiltInXFs writes.
struct TBuiltInStyle {
  uint16_t XFIndex;
  uint8_t StyleId;
};
// Currency, Currency [0], Normal, Percent, Comma, Comma [0].
constexpr std::array<TBuiltInStyle, 6> kBuiltInStyles = {{{16, 4}, {17, 7}, {0, 0}, {18, 5}, {19, 3}, {20, 6}}};
constexpr uint16_t kBuiltInStyleFlag = 0x8000;
constexpr uint8_t kNoOutlineLevel = 0xFF;

}  // namespace

// Table entry 3 stays 3, while entry 4 becomes 5.
uint16_t FileFontIndex(int ATableIndex) {
  return static_cast<uint16_t>(ATableIndex < kMissingFileFontIndex ? ATableIndex : ATableIndex + 1);
}

// Fonts go out in table order with no filler for the missing number 4; FileFontIndex makes up for
// the gap wherever a font is referred to.
void WriteFonts(TWorkbook& AWorkbook, TBiffRecordWriter& ARecords) {
  const TVirtualFontTable& fonts = AWorkbook.FontTable();
  for (int k = 0; k < fonts.Count(); ++k) ARecords.WriteRecord(kRecordFONT, FontDataToRecord(fonts.FontAt(k)));
}

void WriteFormats(TWorkbook& AWorkbook, TBiffRecordWriter& ARecords) {
  const TFormatStrings& formats = AWorkbook.FormatStrings();
  // Built-in formats are known to readers by id and are skipped. The others carry their id in the
  // record, so it need not equal their position in the table.
  for (int i = kBuiltInFormatCount; i < formats.FormatsCount(); ++i) {
    const TNumberFormat format = formats.GetFormat(i);
    std::string body;
    FmtAppendU16(body, format.ifmt);
    FmtAppendU16(body, static_cast<uint16_t>(format.FormatString.size()));
    FmtAppendU8(body, 1);
    AppendUTF16LE(body, format.FormatString);
    ARecords.WriteRecord(kRecordFORMAT, body);
  }
}

// Table entry 0 becomes XF 21 behind the built-in ones, or XF 0 when the data came from a file.
// The returned count is that shift.
uint16_t WriteXFs(TWorkbook& AWorkbook, bool ADataFromFile, TBiffRecordWriter& ARecords) {
  const uint16_t defaultXFCount = ADataFromFile ? 0 : kBuiltInXFCount;
  if (!ADataFromFile) WriteBuiltInXFs(ARecords);
  TVirtualXFTable& xfs = AWorkbook.XFTable();
  for (int i = 0; i < xfs.Count(); ++i) {
    // A copy of the entry: the file's font index and format id go into it,
    // never into the table.
    TXFData xf = xfs.LoadXFToBuffer(i);
    xf.FontIndex = FileFontIndex(xf.FontIndex);
    // FormatIndex is a position in the format table until here; the record needs the id stored
    // with that format.
    xf.FormatIndex = AWorkbook.FormatStrings().GetFormat(xf.FormatIndex).ifmt;
    ARecords.WriteRecord(kRecordXF, XFDataToRecord(xf));
  }
  return defaultXFCount;
}

void WriteStyles(TBiffRecordWriter& ARecords) {
  for (const TBuiltInStyle& style : kBuiltInStyles) {
    std::string body;
    // The top bit marks a built-in style, which is named by its id and not by a string: XF 16
    // gives 0x8010.
    FmtAppendU16(body, style.XFIndex | kBuiltInStyleFlag);
    FmtAppendU8(body, style.StyleId);
    FmtAppendU8(body, kNoOutlineLevel);
    ARecords.WriteRecord(kRecordSTYLE, body);
  }
}

void WritePalette(TWorkbook& AWorkbook, TBiffRecordWriter& ARecords) {
  const TXLPalette& palette = AWorkbook.Palette();
  std::string body;
  FmtAppendU16(body, static_cast<uint16_t>(palette.ColorCount()));
  for (int i = 0; i < palette.ColorCount(); ++i) {
    const TColor color = palette.GetColor(i);
    // The lowest byte of the colour goes first and a zero byte fills up the four: 0x332211 is
    // written as 11 22 33 00.
    FmtAppendU8(body, color & 0xFF);
    FmtAppendU8(body, (color >> 8) & 0xFF);
    FmtAppendU8(body, (color >> 16) & 0xFF);
    FmtAppendU8(body, 0);
  }
  ARecords.WriteRecord(kRecordPALETTE, body);
}

}  // namespace qm::xlswriter
