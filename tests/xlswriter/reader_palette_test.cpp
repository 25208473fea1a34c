// A workbook's own colours: the PALETTE record read into the workbook's
// palette, shown by the cells' colours and the HTML page, and written back
// on the next save.
#include <gtest/gtest.h>

#include <vector>

#include "reader_test_support.h"
#include "writer_test_support.h"
#include "xlswriter/easy_stream.h"
#include "xlswriter/xls_palette.h"
#include "xlswriter/xls_reader_body.h"
#include "xlswriter/xls_workbook.h"
#include "xlswriter/xls_writer_html.h"

namespace qm::xlswriter::testing {
namespace {

// A PALETTE record of ACount with the colours (0x00BBGGRR) stored as red,
// green, blue and a zero byte each.
std::string PaletteRecord(uint16_t ACount, const std::vector<TColor>& AColors) {
  std::string body = U16s({ACount});
  for (TColor color : AColors) {
    FmtAppendU8(body, color & 0xFF);
    FmtAppendU8(body, (color >> 8) & 0xFF);
    FmtAppendU8(body, (color >> 16) & 0xFF);
    FmtAppendU8(body, 0);
  }
  return Rec(kRecordPALETTE, body);
}

// Colours that no default entry holds.
std::vector<TColor> OwnColors(size_t ACount) {
  std::vector<TColor> colors;
  for (size_t i = 0; i < ACount; ++i) colors.push_back(0x102030 + static_cast<TColor>(i));
  return colors;
}

TEST(ReaderPalette, RecordReplacesTheEntriesItHolds) {
  // The file's colours take the first entries; the others keep the
  // default colours, and colours past the 56 entries are not read.
  struct TCase {
    uint16_t Count;
    int Replaced;
  };
  for (const TCase& c : {TCase{2, 2}, TCase{56, 56}, TCase{58, 56}}) {
    TXLSFile file;
    ReadRecordStream(file, OneSheetStream({}, PaletteRecord(c.Count, OwnColors(c.Count))));
    const TXLPalette& palette = file.Workbook().Palette();
    ASSERT_EQ(palette.ColorCount(), kDefaultPaletteColorCount) << c.Count;
    for (int i = 0; i < palette.ColorCount(); ++i) {
      const TColor expected = i < c.Replaced ? OwnColors(c.Count)[i] : DefaultPaletteColor(i + 1);
      EXPECT_EQ(palette.GetColor(i), expected) << "count " << c.Count << " entry " << i;
    }
  }
}

TEST(ReaderPalette, CountPastTheRecordFailsTheRead) {
  TXLSFile file;
  const std::string stream = OneSheetStream({}, PaletteRecord(3, OwnColors(2)));
  EXPECT_EQ(ThrownText([&] { ReadRecordStream(file, stream); }), kRecordNotProcessedText);
}

TEST(ReaderPalette, FileWithoutPaletteShowsTheDefaultColoursAfterOneWithIt) {
  TXLSFile file;
  ReadRecordStream(file, OneSheetStream({}, PaletteRecord(2, OwnColors(2))));
  ASSERT_EQ(file.Workbook().Palette().GetColor(0), OwnColors(1)[0]);
  ReadRecordStream(file, OneSheetStream({}));
  EXPECT_EQ(file.Workbook().Palette().GetColor(0), DefaultPaletteColor(1));
}

// A workbook of another writer (the system Python's xlwt) whose palette
// entry 0x21 (our index 26) is changed, used as a cell's font colour.
const char* const kMakeColouredWorkbook = R"(import sys, xlwt
xlwt.add_palette_colour('own_colour', 0x21)
wb = xlwt.Workbook()
wb.set_colour_RGB(0x21, 251, 228, 200)
ws = wb.add_sheet('Colours')
ws.write(0, 0, 'tinted', xlwt.easyxf('font: colour own_colour'))
wb.save(sys.argv[1])
)";

// The colour map of a workbook as xlrd reads its PALETTE record.
const char* const kListPaletteEntry = R"(import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
print(book.colour_map[0x21])
)";

class ReaderPaletteOutside : public TWriterFolderTest {};

TEST_F(ReaderPaletteOutside, OwnColoursShowAndSurviveASave) {
  if (!PythonMissingReason("xlwt xlrd").empty())
    GTEST_SKIP() << "/usr/bin/python3 cannot import xlwt and xlrd (python3-xlwt, python3-xlrd)";
  int exitCode = 0;
  const std::string made = RunPython(kMakeColouredWorkbook, PathOf("coloured.xls"), exitCode);
  ASSERT_EQ(exitCode, 0) << made;

  TXLSFile file;
  TXLSReader(file).ReadFromFile(WidePathOf("coloured.xls"), {}, {});
  constexpr TColor kOwnColour = 0xC8E4FB;
  EXPECT_EQ(file.Workbook().Palette().XLSColorIndexToColorRGB(26), kOwnColour);
  TSheet& sheet = file.Workbook().Sheets().GetItem(0);
  EXPECT_EQ(sheet.Cells().Find(0, 0)->FontColorRGB(), kOwnColour);

  TEasyStream page;
  TXLSWriterHTML(sheet).SaveToStream(page, {0, 0, 0, 0, 0});
  EXPECT_NE(std::string(page.Bytes().begin(), page.Bytes().end()).find("color: #FBE4C8;"), std::string::npos);

  WriteFile(PathOf("saved.xls"), SaveToBytes(file));
  const std::string listed = RunPython(kListPaletteEntry, PathOf("saved.xls"), exitCode);
  ASSERT_EQ(exitCode, 0) << listed;
  EXPECT_EQ(listed, "(251, 228, 200)\n");
}

}  // namespace
}  // namespace qm::xlswriter::testing
