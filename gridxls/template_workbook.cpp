// The records of the template workbook and its compound file.
#include "gridxls/template_workbook.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "gridxls/biff_fields.h"
#include "gridxls/excel_string.h"
#include "gridxls/font_records.h"
#include "gridxls/format_records.h"
#include "gridxls/template_property_sets.h"
#include "platform/storage/cfb_writer.h"
#include "platform/storage/storage_tree.h"

namespace qm::gridxls {

namespace {

using TBytes = std::vector<uint8_t>;

// Every stream is long enough to stay out of the mini stream.
constexpr std::size_t kStreamSize = 4096;
// The class id a BIFF8 workbook's root entry carries.
constexpr platform::TClassId kWorkbookClass = {0x20, 0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                               0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr uint16_t kUnicodeCodePage = 1200;
constexpr std::u16string_view kWriter = u"Quillmark Keywords";
constexpr std::size_t kWriteAccessSize = 112;

// Collects records in one growing byte vector, each as its id, its data size and its data, both
// words low byte first. Nothing is split into CONTINUE records, so one Add must stay within the
// 8224 data bytes BIFF8 allows.
class TRecordWriter {
 public:
  void Add(uint16_t aId, const TBytes& aData) {
    Put16(aId);
    Put16(static_cast<uint32_t>(aData.size()));
    fBytes.insert(fBytes.end(), aData.begin(), aData.end());
  }
  void AddWords(uint16_t aId, std::initializer_list<uint16_t> aWords) { Add(aId, Words(aWords)); }
  void AddRecordData(uint16_t aId, std::span<const uint8_t> aData) { Add(aId, TBytes(aData.begin(), aData.end())); }
  TBytes Take() { return std::move(fBytes); }

  static TBytes Words(std::initializer_list<uint16_t> aWords) {
    TBytes bytes;
    for (uint16_t w : aWords) {
      bytes.push_back(static_cast<uint8_t>(w));
      bytes.push_back(static_cast<uint8_t>(w >> 8));
    }
    return bytes;
  }

 private:
  void Put16(uint32_t v) {
    fBytes.push_back(static_cast<uint8_t>(v));
    fBytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  TBytes fBytes;
};

TBytes Bof(uint16_t aType) {
  // Four words and two 32-bit fields make the 16 data bytes of a BIFF8 BOF; the first word is the
  // version TBOFRecord insists on.
  TBytes data = TRecordWriter::Words({0x0600, aType, 0x1338, 0x07CD});
  TBytes flags(8, 0);
  SetCardinal(flags, 0, 0x0000C0C1);
  SetCardinal(flags, 4, 0x00000306);
  data.insert(data.end(), flags.begin(), flags.end());
  return data;
}

TBytes WriteAccess() {
  TBytes data = TExcelString(2, kWriter, false).Bytes();
  // The record has a fixed size, so spaces fill it up; resize would also cut a name whose bytes
  // ran past 112.
  data.resize(kWriteAccessSize, ' ');
  return data;
}

// The currency and accounting formats every workbook defines itself.
void AddFormats(TRecordWriter& w) {
  struct TFormat {
    uint16_t Id;
    std::u16string_view Text;
  };
  const TFormat formats[] = {
      {5, u"\"$\"#,##0_);\\(\"$\"#,##0\\)"},
      {6, u"\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)"},
      {7, u"\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)"},
      {8, u"\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)"},
      {42, u"_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)"},
      {41, u"_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)"},
      {44, u"_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)"},
      {43, u"_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)"},
  };
  for (const TFormat& format : formats)
    w.AddRecordData(0x041E, TFormatRecord::CreateFromData(format.Text, format.Id)->Data());
}

// XF 0-14 and 16-20 are style formats, XF 15 the format of cells.
void AddXFs(TRecordWriter& w) {
  constexpr uint16_t kStyle = 0xFFF5;  // locked, a style, no parent
  constexpr uint16_t kBottom = 0x0020;
  // Two 7-bit colour indexes share the word: 64 for the pattern plus 65 << 7 for the background,
  // 0x0040 + 0x2080 = 0x20C0.
  constexpr uint16_t kFillColours = 0x20C0;
  auto xf = [&](uint16_t font, uint16_t format, uint16_t protection, uint16_t used) {
    w.AddWords(0x00E0, {font, format, protection, kBottom, used, 0, 0, 0, 0, kFillColours});
  };
  xf(0, 0, kStyle, 0x0000);
  // XF 1 and 2 use font 1, 3 and 4 font 2, and the rest font 0.
  for (int i = 1; i <= 14; ++i) xf(i <= 2 ? 1 : i <= 4 ? 2 : 0, 0, kStyle, 0xF400);
  xf(0, 0, 0x0001, 0x0000);
  // The order gives XF 16 to 20 the formats 43, 41, 44, 42 and 9, and AddStyles names these
  // positions, so both lists must change together. Format 9 is built in, so AddFormats does not
  // define it.
  for (uint16_t format : {43, 41, 44, 42, 9}) xf(1, format, kStyle, 0xF800);
}

void AddStyles(TRecordWriter& w) {
  struct TStyle {
    uint16_t XF;
    uint8_t BuiltIn;
  };
  const TStyle styles[] = {{16, 3}, {17, 6}, {18, 4}, {19, 7}, {0, 0}, {20, 5}};
  // The 0x80 lands in the high byte of the XF word, as the bit that marks a built-in style; 0xFF
  // stands for no outline level.
  for (const TStyle& style : styles)
    w.Add(0x0293, {static_cast<uint8_t>(style.XF), 0x80, style.BuiltIn, 0xFF});
}

void AddGlobals(TRecordWriter& w) {
  w.Add(0x0809, Bof(0x0005));
  w.AddWords(0x00E1, {kUnicodeCodePage});
  w.AddWords(0x00C1, {0});
  w.Add(0x00E2, {});
  w.Add(0x005C, WriteAccess());
  w.AddWords(0x0042, {kUnicodeCodePage});
  w.AddWords(0x0161, {0});
  w.Add(0x01C0, {});
  w.AddWords(0x013D, {1});
  w.AddWords(0x009C, {14});
  for (uint16_t protection : {0x0019, 0x0012, 0x0013, 0x01AF, 0x01BC}) w.AddWords(protection, {0});
  w.AddWords(0x003D, {360, 240, 14940, 9150, 0x0038, 0, 0, 1, 600});
  w.AddWords(0x0040, {0});
  w.AddWords(0x008D, {0});
  w.AddWords(0x0022, {0});
  w.AddWords(0x000E, {1});
  w.AddWords(0x01B7, {0});
  w.AddWords(0x00DA, {0});
  TGxFont arial;
  arial.Name = u"Arial";
  arial.ColorIndex = 0x7FFF - 7;
  // AddXFs points at fonts 0, 1 and 2 by position, so these records must stay and come before
  // other fonts.
  for (int i = 0; i < 4; ++i) w.AddRecordData(0x0031, TFontRecord::CreateFromGxFont(arial)->Data());
  AddFormats(w);
  AddXFs(w);
  AddStyles(w);
  w.AddWords(0x0160, {0});
  // These are the six fixed bytes before a sheet name: a 32-bit BOF position and the option flags,
  // 0 for a visible worksheet.
  TBytes sheet = TRecordWriter::Words({0, 0, 0});
  const TBytes name = TExcelString(1, u"Sheet1", false).Bytes();
  sheet.insert(sheet.end(), name.begin(), name.end());
  w.Add(0x0085, sheet);
  w.AddWords(0x008C, {1, 1});
  w.Add(0x00FC, TBytes(8, 0));
  w.AddWords(0x00FF, {8});
  w.Add(0x000A, {});
}

void AddSheet(TRecordWriter& w) {
  w.Add(0x0809, Bof(0x0010));
  w.Add(0x020B, TBytes(16, 0));
  w.AddWords(0x000D, {1});
  w.AddWords(0x000C, {100});
  w.AddWords(0x000F, {1});
  w.AddWords(0x0011, {0});
  TBytes delta(8);
  SetDouble(delta, 0, 0.001);
  w.Add(0x0010, delta);
  w.AddWords(0x005F, {1});
  w.AddWords(0x002A, {0});
  w.AddWords(0x002B, {0});
  w.AddWords(0x0082, {1});
  w.AddWords(0x0080, {0, 0, 0, 0});
  // 255 twips, at 20 to the point, make a default row height of 12.75 points.
  w.AddWords(0x0225, {0, 255});
  w.AddWords(0x0081, {0x04C1});
  w.Add(0x0014, {});
  w.Add(0x0015, {});
  w.AddWords(0x0083, {0});
  w.AddWords(0x0084, {0});
  TBytes setup = TRecordWriter::Words({0, 255, 1, 1, 1, 0x0004, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // The two doubles, the header and footer margins in inches, cover words 8 to 15 of the list,
  // bytes 16 to 31; the word after them is the copy count.
  SetDouble(setup, 16, 0.5);
  SetDouble(setup, 24, 0.5);
  w.Add(0x00A1, setup);
  w.AddWords(0x0055, {8});
  w.Add(0x0200, TBytes(14, 0));
  w.AddWords(0x023E, {0x06B6, 0, 0, 64, 0, 0, 0, 0, 0});
  // Pane 3, the upper left, with the active cell at row 0, column 0 and one selected range holding
  // just that cell.
  w.Add(0x001D, {3, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
  w.AddWords(0x00EF, {0, 0x0037});
  w.Add(0x000A, {});
}

TBytes BuildTemplate() {
  TRecordWriter w;
  AddGlobals(w);
  AddSheet(w);
  TBytes stream = w.Take();
  // Zeros after the last EOF bring the stream to 4096 bytes, the size from which a compound file
  // stores it in ordinary sectors; the records must fit, because resize would cut off the rest.
  stream.resize(kStreamSize, 0);
  platform::TStorage root(u"Root Entry", true, kWorkbookClass);
  root.CreateStream(u"Workbook").Write(stream.data(), stream.size());
  for (const auto& [name, bytes] : {std::pair{SummaryInformationName, TemplateSummaryInformation(kStreamSize)},
                                    std::pair{DocumentSummaryInformationName,
                                              TemplateDocumentSummaryInformation(kStreamSize)}})
    root.CreateStream(std::u16string(name)).Write(bytes.data(), bytes.size());
  return platform::SerializeCompoundFile(root);
}

}  // namespace

const std::vector<uint8_t>& TemplateWorkbookBytes() {
  // Built on the first call, once even when threads race for it; later calls return the same
  // vector, which lives until the program ends.
  static const std::vector<uint8_t> bytes = BuildTemplate();
  return bytes;
}

}  // namespace qm::gridxls
