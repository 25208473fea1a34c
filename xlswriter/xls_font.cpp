// Font images, FONT record bodies and the font table.
#include "xlswriter/xls_font.h"

#include <algorithm>
#include <cmath>

#include "xlswriter/xls_fmt_bytes.h"

namespace qm::xlswriter {

namespace {

// Converts fonts between TFontData, the fixed-size byte image used as table key, and the
// variable-length FONT record body. The table stores images; loading an entry decodes it into an
// edit buffer, the caller changes that through the returned reference, and saving encodes it
// again. The buffer is shared by the whole table, so another load or clear discards unsaved
// changes and alters what earlier references show.
constexpr uint16_t kItalicOption = 0x0002;
constexpr uint16_t kStrikeOutOption = 0x0008;
constexpr uint16_t kBoldWeight = 700;
constexpr uint16_t kNormalWeight = 400;
constexpr uint8_t kDefaultCharSet = 1;
constexpr uint8_t kUtf16NameOption = 0x01;
constexpr size_t kFontRecordFixedSize = 16;

// Indexed by the value of TXLFontUnderlineStyle, so the order must follow that enum:
// xlFontUnderlineSingleAcc is 3 and gives 0x21.
constexpr std::array<uint8_t, 5> kUnderlineCodes = {0x00, 0x01, 0x02, 0x21, 0x22};

uint8_t UnderlineCode(const TFontData& font) {
  // The flag and the style are separate fields. With the flag set but no style the font is written
  // as singly underlined; otherwise the style alone decides.
  if (font.Underline && font.UnderlineStyle == TXLFontUnderlineStyle::xlFontUnderlineNone)
    return kUnderlineCodes[static_cast<size_t>(TXLFontUnderlineStyle::xlFontUnderlineSingle)];
  return kUnderlineCodes[static_cast<size_t>(font.UnderlineStyle)];
}

// Codes the format does not define leave the style at none.
TXLFontUnderlineStyle UnderlineStyleOfCode(uint8_t code) {
  const auto* found = std::find(kUnderlineCodes.begin(), kUnderlineCodes.end(), code);
  if (found == kUnderlineCodes.end()) return TXLFontUnderlineStyle::xlFontUnderlineNone;
  return static_cast<TXLFontUnderlineStyle>(found - kUnderlineCodes.begin());
}

TXLFontSSStyle SSStyleOfScript(uint16_t script) {
  if (script > static_cast<uint16_t>(TXLFontSSStyle::xlFontSSSub)) return TXLFontSSStyle::xlFontSSNone;
  return static_cast<TXLFontSSStyle>(script);
}

// Points beyond what a u16 of twips holds are written as the largest height.
uint16_t HeightInTwips(uint16_t points) {
  // The product is formed in 32 bits so that it can be compared before narrowing: 3276 points give
  // 65520, while 4000 give 80000 and are written as 65535.
  return static_cast<uint16_t>(std::min<uint32_t>(uint32_t{points} * kTwipsPerPoint, 0xFFFF));
}

}  // namespace

std::string FontDataImage(const TFontData& Font) {
  std::string image;
  image.reserve(kFontDataImageSize);
  FmtAppendU8(image, Font.Bold);
  FmtAppendU8(image, Font.Italic);
  FmtAppendU8(image, Font.Underline);
  FmtAppendU8(image, Font.StrikeOut);
  FmtAppendU8(image, static_cast<uint8_t>(Font.UnderlineStyle));
  FmtAppendU8(image, static_cast<uint8_t>(Font.SSStyle));
  FmtAppendU8(image, Font.ColorIndex);
  FmtAppendU16(image, Font.Height);
  // The whole array is written, zeros included, which keeps the image at 9 + 2 * 100 = 209 bytes.
  // Anything left behind the terminator would therefore become part of the key.
  for (char16_t unit : Font.Name) FmtAppendU16(image, unit);
  return image;
}

TFontData FontDataFromImage(std::string_view Image) {
  TFontData font;
  if (Image.size() != kFontDataImageSize) return font;
  font.Bold = FmtReadU8(Image, 0) != 0;
  font.Italic = FmtReadU8(Image, 1) != 0;
  font.Underline = FmtReadU8(Image, 2) != 0;
  font.StrikeOut = FmtReadU8(Image, 3) != 0;
  // The enum bytes are cast without a range check, so the image has to come from FontDataImage.
  font.UnderlineStyle = static_cast<TXLFontUnderlineStyle>(FmtReadU8(Image, 4));
  font.SSStyle = static_cast<TXLFontSSStyle>(FmtReadU8(Image, 5));
  font.ColorIndex = FmtReadU8(Image, 6);
  font.Height = FmtReadU16(Image, 7);
  for (size_t i = 0; i < kFontNameUnits; ++i) font.Name[i] = FmtReadU16(Image, 9 + 2 * i);
  return font;
}

std::u16string GetFontName(const TFontData& Font) {
  const auto end = std::find(Font.Name.begin(), Font.Name.end(), u'\0');
  return std::u16string(Font.Name.begin(), end);
}

void SetFontName(TFontData& Font, std::u16string_view Name) {
  size_t length = std::min(Name.size(), kMaxFontNameLength);
  // A high surrogate in the last kept unit means the cut falls inside a pair. With one at index 98
  // of a longer name, 98 units are kept instead of 99.
  const bool splitsPair = length < Name.size() && length > 0 && Name[length - 1] >= 0xD800 && Name[length - 1] <= 0xDBFF;
  if (splitsPair) --length;
  // Clearing first removes the tail of a longer old name; otherwise two fonts with the same
  // visible name could have different images and not be recognised as equal.
  Font.Name.fill(u'\0');
  std::copy_n(Name.begin(), length, Font.Name.begin());
}

std::string FontDataToRecord(const TFontData& Font) {
  const std::u16string name = GetFontName(Font);
  std::string body;
  body.reserve(kFontRecordFixedSize + 2 * name.size());
  FmtAppendU16(body, HeightInTwips(Font.Height));
  FmtAppendU16(body, static_cast<uint16_t>((Font.Italic ? kItalicOption : 0) | (Font.StrikeOut ? kStrikeOutOption : 0)));
  FmtAppendU16(body, ColorIndexToIcv(Font.ColorIndex));
  FmtAppendU16(body, Font.Bold ? kBoldWeight : kNormalWeight);
  FmtAppendU16(body, static_cast<uint16_t>(Font.SSStyle));
  FmtAppendU8(body, UnderlineCode(Font));
  FmtAppendU8(body, 0);  // family
  FmtAppendU8(body, kDefaultCharSet);
  FmtAppendU8(body, 0);
  // The count is in UTF-16 units, not bytes. It fits one byte because GetFontName returns at most
  // the 100 units of the array.
  FmtAppendU8(body, static_cast<uint8_t>(name.size()));
  FmtAppendU8(body, kUtf16NameOption);
  for (char16_t unit : name) FmtAppendU16(body, unit);
  return body;
}

bool RecordToFontData(std::string_view Body, TFontData& Font) {
  if (Body.size() < kFontRecordFixedSize) return false;
  const size_t length = FmtReadU8(Body, 14);
  const bool wide = (FmtReadU8(Body, 15) & kUtf16NameOption) != 0;
  const size_t unitSize = wide ? 2 : 1;
  // The size check above keeps this subtraction from wrapping. A five-character wide name needs 16
  // + 10 = 26 bytes, a narrow one 21.
  if (Body.size() - kFontRecordFixedSize < length * unitSize) return false;

  std::u16string name;
  name.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    const size_t at = kFontRecordFixedSize + i * unitSize;
    name.push_back(wide ? FmtReadU16(Body, at) : FmtReadU8(Body, at));
  }

  TFontData font;
  // Heights that are not whole points are rounded, so reading and writing back can change them:
  // 205 twips are 10.25 points and become 10.
  font.Height = static_cast<uint16_t>(std::nearbyint(FmtReadU16(Body, 0) / static_cast<double>(kTwipsPerPoint)));
  const uint16_t options = FmtReadU16(Body, 2);
  font.Italic = (options & kItalicOption) != 0;
  font.StrikeOut = (options & kStrikeOutOption) != 0;
  font.ColorIndex = IcvToColorIndex(FmtReadU16(Body, 4));
  font.Bold = FmtReadU16(Body, 6) == kBoldWeight;
  font.SSStyle = SSStyleOfScript(FmtReadU16(Body, 8));
  const uint8_t underline = FmtReadU8(Body, 10);
  font.UnderlineStyle = UnderlineStyleOfCode(underline);
  // Taken from the raw code rather than the style, so an undefined nonzero code still counts as
  // underlined; UnderlineCode then writes it back as single.
  font.Underline = underline != 0;
  SetFontName(font, name);
  // Assigned after the last check, which leaves the caller's font untouched when false is
  // returned.
  Font = font;
  return true;
}

TVirtualFontTable::TVirtualFontTable() {
  ClearBuffer();
  SaveChangedBuffer();
}

TFontData& TVirtualFontTable::LoadFontToBuffer(int AIndex) {
  FBuffer = FDataTable.GetItem(AIndex);
  FFontData = FontDataFromImage(FBuffer);
  return FFontData;
}

TFontData& TVirtualFontTable::ClearBuffer() {
  FFontData = TFontData();
  FBuffer.clear();
  return FFontData;
}

// Passes both the image last loaded and the image of the edited fields; FBuffer is empty when the
// buffer was cleared rather than loaded.
int TVirtualFontTable::SaveChangedBuffer() { return FDataTable.ChangeItem(FBuffer, FontDataImage(FFontData)); }

int TVirtualFontTable::SaveChangedBufferWithDuplicates() {
  return FDataTable.AddItemWithDuplicates(FontDataImage(FFontData));
}

// Indexes handed out earlier no longer refer to an entry, and the default font is not added back
// here.
void TVirtualFontTable::Clear() {
  FDataTable.Clear();
  ClearBuffer();
}

}  // namespace qm::xlswriter
