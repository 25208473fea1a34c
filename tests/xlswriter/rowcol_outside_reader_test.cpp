// Rows, columns and their formats as a reader that shares no code with
// ours sees them in a saved workbook: heights, widths, hidden lines,
// outline levels, and the formats cells take from their lines.
#include <gtest/gtest.h>

#include "platform/rt/utf.h"
#include "writer_test_support.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_measures.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter::testing {
namespace {

constexpr const char* kLinesListing = R"(import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_index(0)
for r, info in sorted(sheet.rowinfo_map.items()):
    print('row', r, info.height, 'hidden' if info.hidden else '-', 'level', info.outline_level)
for c, info in sorted(sheet.colinfo_map.items()):
    print('column', c, info.width, 'hidden' if info.hidden else '-', 'level', info.outline_level)
for r in range(sheet.nrows):
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        if cell.ctype == xlrd.XL_CELL_EMPTY:
            continue
        font = book.font_list[book.xf_list[cell.xf_index].font_index]
        print('cell', r, c, ascii(cell.value), 'bold' if font.weight == 700 else '-',
              'italic' if font.italic else '-')
)";

class RowColOutsideReader : public TWriterFolderTest {
protected:
  void SetUp() override {
    TWriterFolderTest::SetUp();
    const std::string missing = PythonMissingReason("xlrd");
    if (!missing.empty()) GTEST_SKIP() << missing;
  }
};

TEST_F(RowColOutsideReader, LineSizesFlagsLevelsAndInheritedFormatsReadBack) {
  TXLSFile file;
  TSheet& sheet = file.Workbook().Sheets().GetItem(0);
  sheet.Rows().GetItem(1)->SetHeight(30);
  sheet.Rows().GetItem(2)->SetHidden(true);
  sheet.Rows().GetItem(3)->IncOutlineLevel();
  sheet.Rows().GetItem(3)->IncOutlineLevel();
  sheet.Rows().GetItem(4)->SetFontBold(true);
  sheet.Columns().GetItem(1)->SetWidthPx(100);
  sheet.Columns().GetItem(2)->SetHidden(true);
  sheet.Columns().GetItem(3)->SetFontItalic(true);
  sheet.Cells().GetItem(4, 3)->SetValue(u"both");
  sheet.Cells().GetItem(9, 0)->SetValue(u"moved up");
  sheet.Rows().DeleteRows(0, 0);

  const std::string path = PathOf("lines.xls");
  file.SaveAs(platform::Utf8ToUtf16(path));
  int exitCode = 0;
  const std::string listing = RunPython(kLinesListing, path, exitCode);
  ASSERT_EQ(exitCode, 0) << listing;
  auto units = [](int32_t px) { return std::to_string(ColumnWidthTo256ths(PixelsToColumnWidth(px))); };
  // The rows below row 0 moved up one, each with its height, hidden flag,
  // outline level and format; so did the cell of the bold row.
  EXPECT_EQ(listing,
            "row 0 600 - level 0\n"
            "row 1 255 hidden level 0\n"
            "row 2 255 - level 2\n"
            "row 3 255 - level 0\n"
            "column 1 " +
                units(100) +
                " - level 0\n"
                "column 2 " +
                units(64) +
                " hidden level 0\n"
                "column 3 " +
                units(64) +
                " - level 0\n"
                "cell 3 3 'both' bold italic\n"
                "cell 8 0 'moved up' - -\n");
}

}  // namespace
}  // namespace qm::xlswriter::testing
