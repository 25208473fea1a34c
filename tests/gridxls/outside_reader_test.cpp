// A small workbook written record by record through the record layer into
// a copy of a compound file opens in an outside BIFF8 reader with its sheet
// name and cell: the records, their sizes and the sheet offset that the
// bound-sheet record carries are all where a reader expects them.
#include <gtest/gtest.h>

#include "gridxls/biff_fields.h"
#include "gridxls/ole2_file.h"
#include "gridxls/record_lists.h"
#include "gridxls/setting_records.h"
#include "gridxls/structure_records.h"
#include "gx_test_support.h"

namespace qm::gridxls {
namespace {

using test::BofRecord;
using test::TBytes;

TEST(OutsideReaderTest, AWorkbookWrittenRecordByRecordOpensWithItsSheetAndCell) {
  TBaseRecordList globals;
  globals.Add(BofRecord(0x0005));
  globals.Add(std::make_unique<TBaseRecord>(0x0042, TBytes{0xB0, 0x04}));  // CODEPAGE: UTF-16
  TBytes window(18, 0);
  SetWord(window, 4, 14000);
  SetWord(window, 6, 9000);
  SetWord(window, 16, 600);
  globals.Add(std::make_unique<TWindow1Record>(xlr::WINDOW1, window));
  TBoundSheetRecordList sheets;
  sheets.Add(TBoundSheetRecord::CreateNew(0, u"K\u00E9y words"));
  auto eof = [] { return std::make_unique<TEOFRecord>(xlr::EOF_, TBytes{}); };

  TBaseRecordList sheet;
  sheet.Add(BofRecord(0x0010));
  TBytes dimensions(14, 0);
  SetCardinal(dimensions, 4, 1);
  SetWord(dimensions, 10, 1);
  sheet.Add(std::make_unique<TDimensionsRecord>(xlr::DIMENSIONS, dimensions));
  auto number = TCellRecord::CreateFromData(0x0203, 14, 0, 0, 0);
  SetDouble(number->Data(), 6, 42.5);
  sheet.Add(std::move(number));
  TBytes window2(18, 0);
  SetWord(window2, 0, 0x06B6);
  sheet.Add(std::make_unique<TWindow2Record>(xlr::WINDOW2, window2));
  sheet.Add(eof());

  sheets.Items(0)->SetOffset(static_cast<uint32_t>(globals.TotalSize() + sheets.TotalSize() + 4));
  platform::TMemoryStream source(test::CompoundFileBytes({{u"Workbook", {}}}));
  platform::TMemoryStream output;
  TOle2File file(source);
  file.PrepareForWrite(output, u"Workbook", {});
  globals.SaveToStream(file);
  sheets.SaveToStream(file);
  eof()->SaveToStream(file);
  sheet.SaveToStream(file);
  file.Close();

  test::TTempDir dir;
  const std::string path = dir.File("book.xls");
  test::WriteFile(path, output.Bytes());
  const std::string script =
      "import sys, xlrd\n"
      "book = xlrd.open_workbook(sys.argv[1])\n"
      "sheet = book.sheet_by_index(0)\n"
      "print(book.sheet_names()[0].encode('unicode_escape').decode(), sheet.nrows, sheet.ncols, sheet.cell_value(0, 0))\n";
  const test::TPythonRun run = test::RunPython("xlrd", script, path);
  if (!run.available) GTEST_SKIP() << "/usr/bin/python3 cannot import xlrd";
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "K\\xe9y words 1 1 42.5\n");
}

}  // namespace
}  // namespace qm::gridxls
