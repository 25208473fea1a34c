// A workbook made by an independent BIFF8 writer (the system Python's xlwt
// module) read by ours: record variants our own writer never makes (RK and
// MULRK cells, LABELSST with 8-bit strings, formulas of another compiler,
// merged cells, headers, a bitmap in the older object layout). Skipped
// when the module is missing.
#include <gtest/gtest.h>

#include "reader_test_support.h"
#include "writer_test_support.h"
#include "xlswriter/xls_measures.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter::testing {
namespace {

const char* const kMakeWorkbook = R"(import sys, datetime, xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('Data')
ws.write(0, 0, 1.5)
ws.write(0, 1, 42)
ws.write(0, 2, u'h\u00e9llo \u0416', xlwt.easyxf('font: bold on'))
ws.write(1, 0, True)
ws.write(1, 1, datetime.date(2024, 3, 1), xlwt.easyxf(num_format_str='YYYY-MM-DD'))
ws.write(2, 0, xlwt.Formula('A1*2'))
ws.write_merge(3, 4, 0, 2, 'merged')
ws.col(1).width = 256 * 20
ws.row(5).height_mismatch = True
ws.row(5).height = 600
ws.header_str = b'&LLeft&CMid&RRight'
second = wb.add_sheet('Second')
second.write(0, 0, 'x')
second.visibility = 1
wb.save(sys.argv[1])
)";

class ReaderOutsideWriter : public TWriterFolderTest {};

TEST_F(ReaderOutsideWriter, ReadsAWorkbookOfAnotherWriter) {
  if (!PythonMissingReason("xlwt").empty())
    GTEST_SKIP() << "/usr/bin/python3 cannot import xlwt (Debian package python3-xlwt)";
  int exitCode = 0;
  const std::string output = RunPython(kMakeWorkbook, PathOf("outside.xls"), exitCode);
  ASSERT_EQ(exitCode, 0) << output;

  TXLSFile file;
  TXLSReader reader(file);
  reader.ReadFromFile(WidePathOf("outside.xls"), {}, {});
  TWorkbook& book = file.Workbook();
  ASSERT_EQ(book.Sheets().Count(), 2);
  EXPECT_EQ(book.Sheets().GetItem(0).Name(), u"Data");
  EXPECT_FALSE(book.Sheets().GetItem(1).Visible());
  EXPECT_EQ(book.Sheets().GetItem(1).Cells().Find(0, 0)->Value(), TCellValue("x"));

  TSheet& sheet = book.Sheets().GetItem(0);
  const TCells& cells = sheet.Cells();
  EXPECT_EQ(cells.Find(0, 0)->Value(), TCellValue(1.5));
  EXPECT_DOUBLE_EQ(cells.Find(0, 1)->Value().AsDouble(), 42);
  EXPECT_EQ(cells.Find(0, 2)->Value().WideText(), u"h\u00E9llo \u0416");
  EXPECT_TRUE(cells.Find(0, 2)->FontBold());
  EXPECT_EQ(cells.Find(1, 0)->Value(), TCellValue(true));
  EXPECT_EQ(cells.Find(1, 1)->Value(), TCellValue::Date(45352));  // 1 March 2024
  EXPECT_EQ(cells.Find(2, 0)->Formula(), "A1*2");
  TRangeRect merged;
  ASSERT_TRUE(sheet.FindMergedRectContainingCellCoord(4, 2, merged));
  EXPECT_EQ(merged, (TRangeRect{3, 4, 0, 2, 0}));
  EXPECT_DOUBLE_EQ(sheet.Columns().Find(1)->Width(), Column256thsToWidth(256 * 20));
  EXPECT_DOUBLE_EQ(sheet.Rows().Find(5)->Height(), 30);
  EXPECT_EQ(sheet.PageSetup().HeaderTextLeft, u"Left");
  EXPECT_EQ(sheet.PageSetup().HeaderText, u"Mid");
  EXPECT_EQ(sheet.PageSetup().HeaderTextRight, u"Right");
}

// A bitmap goes in as an object of the older layout followed by its IMDATA
// record: no shape of the drawing, so it is passed over, and the sheet's
// cells around it are read.
const char* const kMakePictureWorkbook = R"(import sys, os, struct, xlwt
row = b'\x00\x00\xff' * 2 + b'\x00\x00'
pixels = row * 2
bmp = (b'BM' + struct.pack('<IHHI', 54 + len(pixels), 0, 0, 54) +
       struct.pack('<IiiHHIIiiII', 40, 2, 2, 1, 24, 0, len(pixels), 2835, 2835, 0, 0) + pixels)
path = os.path.join(os.path.dirname(sys.argv[1]), 'red.bmp')
open(path, 'wb').write(bmp)
wb = xlwt.Workbook()
ws = wb.add_sheet('Pictured')
ws.write(0, 0, 'above')
ws.insert_bitmap(path, 1, 1)
ws.write(4, 0, 7)
wb.add_sheet('After').write(0, 0, 'next')
wb.save(sys.argv[1])
)";

TEST_F(ReaderOutsideWriter, ReadsTheCellsAroundABitmapOfAnotherWriter) {
  if (!PythonMissingReason("xlwt").empty())
    GTEST_SKIP() << "/usr/bin/python3 cannot import xlwt (Debian package python3-xlwt)";
  int exitCode = 0;
  const std::string output = RunPython(kMakePictureWorkbook, PathOf("bitmap.xls"), exitCode);
  ASSERT_EQ(exitCode, 0) << output;

  TXLSFile file;
  TXLSReader reader(file);
  reader.ReadFromFile(WidePathOf("bitmap.xls"), {}, {});
  TWorkbook& book = file.Workbook();
  ASSERT_EQ(book.Sheets().Count(), 2);
  const TSheet& sheet = book.Sheets().GetItem(0);
  EXPECT_EQ(sheet.Cells().Find(0, 0)->Value(), TCellValue("above"));
  EXPECT_DOUBLE_EQ(sheet.Cells().Find(4, 0)->Value().AsDouble(), 7);
  EXPECT_EQ(sheet.Images().Count(), 0);
  EXPECT_EQ(book.Sheets().GetItem(1).Cells().Find(0, 0)->Value(), TCellValue("next"));
}

}  // namespace
}  // namespace qm::xlswriter::testing
