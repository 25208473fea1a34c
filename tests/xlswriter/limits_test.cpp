// What the format cannot hold is refused or made to fit, never written
// wrong: a row or column past the sheet is refused (row 65,536 does not
// land on row 0), NaN and infinities become the error value #NUM!, a range
// name no formula could use is refused, a text longer than a cell shows is
// cut and counted, and a metafile picture is saved as a gzip of the
// metafile. Saved files are read back with xlrd and python's gzip.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

#include "platform/rt/utf.h"
#include "writer_test_support.h"
#include "xlswriter/xls_cells.h"
#include "xlswriter/xls_columns.h"
#include "xlswriter/xls_comments.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_mso_draw.h"
#include "xlswriter/xls_mso_draw_picture.h"
#include "xlswriter/xls_range.h"
#include "xlswriter/xls_rows.h"
#include "xlswriter/xls_sheet.h"
#include "xlswriter/xls_sheets.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter::testing {
namespace {

TSheet& FirstSheet(TXLSFile& AFile) { return AFile.Workbook().Sheets().GetItem(0); }

TEST(XLSLimits, PositionsPastTheSheetAreRefusedNotWrapped) {
  TXLSFile file;
  TSheet& sheet = FirstSheet(file);
  sheet.Cells().GetItem(0, 0)->SetValue(TCellValue(u"first row"));
  struct TCase {
    const char* name;
    std::function<void()> reach;
  };
  const TCase refused[] = {
      {"row 65,536", [&] { sheet.Cells().GetItem(65536, 0)->SetValue(TCellValue(u"x")); }},
      {"row -1", [&] { sheet.Cells().GetItem(-1, 0); }},
      {"column 256", [&] { sheet.Cells().GetItem(0, 256); }},
      {"column -1", [&] { sheet.Cells().GetItem(0, -1); }},
      {"row object 65,536", [&] { sheet.Rows().GetItem(65536); }},
      {"column object 256", [&] { sheet.Columns().GetItem(256); }},
      {"comment at row 65,536", [&] { sheet.CellComments().GetItem(65536, 0); }},
  };
  for (const TCase& c : refused) {
    try {
      c.reach();
      ADD_FAILURE() << c.name << " accepted";
    } catch (const EXLSError& e) {
      EXPECT_EQ(e.ErrorCode(), TXLSErrorCode::EXLS_BADROWCOL) << c.name;
    }
  }
  EXPECT_EQ(sheet.Cells().GetItem(0, 0)->Value().WideText(), u"first row");
  EXPECT_EQ(sheet.Cells().GetItem(65535, 255)->Row(), 65535);
}

TEST(XLSLimits, RangeNamesAFormulaCouldNotUseAreRefused) {
  struct TCase {
    const char16_t* name;
    bool valid;
  };
  const TCase cases[] = {
      {u"Totals", true},   {u"_first.half", true}, {u"\\path", true},  {u"Résumé2", true},
      {u"A1", false},      {u"iv65536", false},    {u"R1C1", false},   {u"r", false},
      {u"C12", false},     {u"2019", false},       {u"my range", false}, {u"a-b", false},
  };
  TXLSFile file;
  for (const TCase& c : cases) {
    EXPECT_EQ(IsValidRangeName(c.name), c.valid) << platform::Utf16ToUtf8(c.name);
    TRange& range = FirstSheet(file).Ranges().Add();
    if (c.valid) {
      EXPECT_NO_THROW(range.SetName(c.name));
    } else {
      EXPECT_THROW(range.SetName(c.name), EXLSError);
      EXPECT_TRUE(range.Name().empty());
    }
  }
}

class XLSLimitsFiles : public TXlrdFolderTest {};

// Each cell of column 0: its xlrd type, and the error's text or the value.
constexpr const char* kCellsOfColumnA = R"(import sys, xlrd
sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
for r in range(sheet.nrows):
    cell = sheet.cell(0 + r, 0)
    if cell.ctype == xlrd.XL_CELL_ERROR:
        print(r, 'error', xlrd.error_text_from_code[cell.value])
    elif cell.ctype == xlrd.XL_CELL_TEXT:
        print(r, 'text', len(cell.value), ascii(cell.value[-2:]))
    else:
        print(r, cell.ctype, repr(cell.value))
)";

TEST_F(XLSLimitsFiles, NonFiniteNumbersAreWrittenAsErrorValues) {
  TXLSFile file;
  TCells& cells = FirstSheet(file).Cells();
  const double values[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), 1.5, 3.7e-68};
  for (int r = 0; r < 5; ++r) cells.GetItem(r, 0)->SetValue(TCellValue(values[r]));
  file.SaveAs(WidePathOf("numbers.xls"));
  EXPECT_EQ(RunChecked(kCellsOfColumnA, PathOf("numbers.xls")),
            "0 error #NUM!\n1 error #NUM!\n2 error #NUM!\n3 2 1.5\n4 2 3.7e-68\n");
}

TEST_F(XLSLimitsFiles, TextsLongerThanACellShowsAreCutAndCounted) {
  TXLSFile file;
  TCells& cells = FirstSheet(file).Cells();
  cells.GetItem(0, 0)->SetValue(TCellValue(std::u16string(32767, u'a')));
  cells.GetItem(1, 0)->SetValue(TCellValue(std::u16string(40000, u'b')));
  // A cut through a surrogate pair would leave half a character.
  cells.GetItem(2, 0)->SetValue(TCellValue(std::u16string(32766, u'c') + u"\U0001F600" + u"d"));
  file.SaveAs(WidePathOf("texts.xls"));
  EXPECT_EQ(file.TextsCutAtLastSave(), 2);
  EXPECT_EQ(RunChecked(kCellsOfColumnA, PathOf("texts.xls")),
            "0 text 32767 'aa'\n1 text 32767 'bb'\n2 text 32766 'cc'\n");
  EXPECT_EQ(cells.GetItem(1, 0)->Value().TextLength(), 40000u) << "the cell keeps its text; only the file is cut";
}

std::string Compressed(const std::string& AData) {
  uLongf size = compressBound(static_cast<uLong>(AData.size()));
  std::string out(size, '\0');
  EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(AData.data()),
                     static_cast<uLong>(AData.size())),
            Z_OK);
  out.resize(size);
  return out;
}

// A metafile as a drawing record holds it, behind the ten-byte marker: a
// 16-byte id, the 34-byte header (size, bounds, size in EMUs, saved size,
// compression, filter) and the data.
std::string GivenMetafile(uint8_t AType, const std::string& AMetafile, uint8_t ACompression) {
  std::string given(8, '\xFF');
  given.push_back(static_cast<char>(AType));
  given.push_back('\xFF');
  given.append(16, '\x11');
  const std::string data = ACompression == 0 ? Compressed(AMetafile) : AMetafile;
  std::string header;
  for (uint32_t v : {static_cast<uint32_t>(AMetafile.size()), 0u, 0u, 100u, 50u, 0u, 0u,
                     static_cast<uint32_t>(data.size())})
    for (int shift = 0; shift < 32; shift += 8) header.push_back(static_cast<char>((v >> shift) & 0xFF));
  header.push_back(static_cast<char>(ACompression));
  header.push_back('\xFE');
  return given + header + data;
}

constexpr const char* kGunzip = R"(import gzip, sys
print(ascii(gzip.open(sys.argv[1]).read()))
)";

TEST_F(XLSLimitsFiles, MetafilePicturesAreSavedAsGzipOfTheMetafile) {
  struct TCase {
    const char* name;
    uint8_t type;
    uint8_t compression;
  };
  const std::string metafile = " EMF picture records " + std::string(300, 'r');
  for (const TCase& c : {TCase{"emf deflated", kBLIPEMF, 0}, TCase{"wmf deflated", kBLIPWMF, 0},
                         TCase{"emf stored", kBLIPEMF, 0xFE}}) {
    const std::string path = PathOf(std::string(c.name) + ".emz");
    MSOSavePicture(path, GivenMetafile(c.type, metafile, c.compression));
    EXPECT_EQ(RunChecked(kGunzip, path), "b'" + metafile + "'\n") << c.name;
  }
  // Data that does not inflate makes no file.
  std::string damaged = GivenMetafile(kBLIPEMF, metafile, 0);
  damaged.resize(damaged.size() - 40);
  EXPECT_THROW(MSOSavePicture(PathOf("damaged.emz"), damaged), EXLSError);
  EXPECT_FALSE(std::ifstream(PathOf("damaged.emz")).good());
}

}  // namespace
}  // namespace qm::xlswriter::testing
