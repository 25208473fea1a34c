// Sheets, merged ranges and defined names of a saved workbook as an outside
// BIFF8 reader (the Debian system's xlrd) sees them: sheet names that the
// name rule lets through, merged areas, and range names that are local to
// their sheets, so that one name on two sheets stays two names.
#include <gtest/gtest.h>

#include <string>

#include "platform/rt/utf.h"
#include "tests/xlswriter/writer_test_support.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter::testing {
namespace {

// Sheet names; merged areas per sheet; names as (name, sheet, area).
constexpr const char* kXlrdNames = R"(
import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
for sheet in book.sheets():
    print('sheet', repr(sheet.name), sorted(sheet.merged_cells))
for (name, scope), obj in sorted(book.name_and_scope_map.items()):
    area = obj.area2d(clipped=False)
    print('name', name, scope, area[0].name, area[1:])
)";

class BookOutsideReader : public TWriterFolderTest {
 protected:
  void SetUp() override {
    TWriterFolderTest::SetUp();
    const std::string Missing = PythonMissingReason("xlrd");
    if (!Missing.empty()) GTEST_SKIP() << Missing;
  }
};

TEST_F(BookOutsideReader, SheetNamesMergedAreasAndSheetLocalNamesReadBack) {
  TXLSFile File;
  TWorkbook& Book = File.Workbook();
  TSheet& First = Book.Sheets().GetItem(0);
  First.SetName(u"Übersicht");
  TSheet& Second = Book.Sheets().Add(std::u16string(u" Thirty-one characters long ok "));
  ASSERT_EQ(Second.Name().size(), 31u);

  for (TSheet* Sheet : {&First, &Second}) {
    Sheet->Cells().GetItem(0, 0)->SetValue(TCellValue(1.0));
    TRange& Data = Sheet->Ranges().AddFromA1Ref("B2:C4");
    Data.SetName(u"Data");
  }
  TRange& Merged = Second.Ranges().AddFromA1Ref("E5:F6");
  Merged.MergeCells();
  Second.PageSetup().PrintArea().AddRect(0, 9, 0, 3);

  const std::string Path = PathOf("names.xls");
  File.SaveAs(platform::Utf8ToUtf16(Path));
  int ExitCode = 0;
  const std::string Output = RunPython(kXlrdNames, Path, ExitCode);
  ASSERT_EQ(ExitCode, 0) << Output;
  EXPECT_EQ(Output,
            "sheet '\xc3\x9c" "bersicht' []\n"
            "sheet ' Thirty-one characters long ok ' [(4, 6, 4, 6)]\n"
            "name data 0 \xc3\x9c" "bersicht (1, 4, 1, 3)\n"
            "name data 1  Thirty-one characters long ok  (1, 4, 1, 3)\n"
            "name print_area 1  Thirty-one characters long ok  (0, 10, 0, 4)\n")
      << Output;
}

}  // namespace
}  // namespace qm::xlswriter::testing
