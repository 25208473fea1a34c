// The batch workbook interface on the spreadsheet library: what a batch
// writes is in the file, read back by the library's own reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/kw_workbook_writer.h"
#include "platform/rt/utf.h"
#include "xlswriter/xls_cell.h"
#include "xlswriter/xls_cells.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_sheet.h"
#include "xlswriter/xls_sheets.h"
#include "xlswriter/xls_workbook.h"

namespace qm::app {
namespace {

namespace fs = std::filesystem;

// Gives each test a scratch folder under the system temp directory. The process id in its name
// keeps test programs running at the same time apart. Tests within one process get the same path,
// so TearDown has to delete the folder before the next SetUp, or a kw.xls left by one test would
// be visible to another.
class KeyWordWorkbookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fFolder = fs::temp_directory_path() / ("qm_app_" + std::to_string(::getpid()));
    fs::create_directories(fFolder);
  }
  void TearDown() override { fs::remove_all(fFolder); }

  std::string PathOf(const std::string& name) const { return (fFolder / name).string(); }

  fs::path fFolder;
};

// What the batch leaves in a file, read back through the library.
struct TReadBack {
  explicit TReadBack(const std::string& path) { file.OpenFile(platform::Utf8ToUtf16(path)); }
  xlswriter::TSheet& Sheet(int32_t i) { return file.Workbook().Sheets().GetItem(i); }
  // The result is a pointer that callers check with ASSERT_NE first, since a failed ASSERT leaves
  // the test before the pointer is dereferenced.
  const xlswriter::TCell* Cell(int32_t sheet, uint16_t row, uint16_t col) { return Sheet(sheet).Cells().Find(row, col); }
  xlswriter::TXLSFile file;
};

TEST_F(KeyWordWorkbookTest, SheetsTextsNumbersAndBoldHeadingsReadBack) {
  TXLSKeyWordWorkbook book;
  EXPECT_EQ(book.SheetCount(), 0);
  book.AddSheet(u"Overall");
  book.AddSheet(u"1");
  // Sheet indexes count from zero in the order of AddSheet, so index 1 is the sheet added as "1",
  // and its placeholder name is replaced here.
  ASSERT_TRUE(book.SetSheetName(1, u"SPEECH"));
  // Arguments run sheet, row, column, value, bold, with rows and columns also counted from zero.
  ASSERT_TRUE(book.SetCell(1, 0, 0, std::u16string(u"SPEECH"), true));
  ASSERT_TRUE(book.SetCell(1, 2, 0, std::u16string(u"AMÉRICA"), false));
  ASSERT_TRUE(book.SetCell(1, 2, 1, 694.99, false));
  ASSERT_TRUE(book.SaveAs(PathOf("kw.xls")));

  TReadBack back(PathOf("kw.xls"));
  ASSERT_EQ(back.file.Workbook().Sheets().Count(), 2);
  EXPECT_EQ(back.Sheet(0).Name(), u"Overall");
  EXPECT_EQ(back.Sheet(1).Name(), u"SPEECH");
  ASSERT_NE(back.Cell(1, 0, 0), nullptr);
  EXPECT_EQ(back.Cell(1, 0, 0)->ValueAsString(), u"SPEECH");
  EXPECT_TRUE(back.Cell(1, 0, 0)->FontBold());
  ASSERT_NE(back.Cell(1, 2, 0), nullptr);
  EXPECT_EQ(back.Cell(1, 2, 0)->ValueAsString(), u"AMÉRICA");
  EXPECT_FALSE(back.Cell(1, 2, 0)->FontBold());
  ASSERT_NE(back.Cell(1, 2, 1), nullptr);
  EXPECT_DOUBLE_EQ(back.Cell(1, 2, 1)->Value().AsDouble(), 694.99);
}

// A batch that names a sheet after a text may meet the placeholder of a
// later sheet; neither is lost.
TEST_F(KeyWordWorkbookTest, APlaceholderNameAlreadyGivenGetsAVariant) {
  TXLSKeyWordWorkbook book;
  book.AddSheet(u"Overall");
  book.AddSheet(u"1");
  // Sheet 1 takes the name "2" before the third sheet asks for it, which sets up the clash.
  ASSERT_TRUE(book.SetSheetName(1, u"2"));
  book.AddSheet(u"2");
  ASSERT_EQ(book.SheetCount(), 3);
  ASSERT_TRUE(book.SaveAs(PathOf("kw.xls")));
  TReadBack back(PathOf("kw.xls"));
  EXPECT_EQ(back.Sheet(1).Name(), u"2");
  // The earlier sheet keeps its name and the newcomer gets the suffix.
  EXPECT_EQ(back.Sheet(2).Name(), u"2 (2)");
}

TEST_F(KeyWordWorkbookTest, RefusalsComeBackAsFalse) {
  TXLSKeyWordWorkbook book;
  book.AddSheet(u"Overall");
  book.AddSheet(u"Other");
  EXPECT_FALSE(book.SetSheetName(1, u"OVERALL")) << "names differ without regard to case";
  EXPECT_FALSE(book.SetSheetName(1, u"a/b"));
  // Two sheets exist, so the valid indexes are 0 and 1, and 2 is the first one past the end.
  EXPECT_FALSE(book.SetSheetName(2, u"third"));
  EXPECT_FALSE(book.SetCell(0, 0, TXLSKeyWordWorkbook::kMaxColumns, 1.0, false));
  // An .xls sheet has 65536 rows, numbered 0 to 65535, so this is the first row out of range.
  EXPECT_FALSE(book.SetCell(0, 65536, 0, 1.0, false));
  EXPECT_FALSE(book.SetCell(2, 0, 0, 1.0, false));
  // The fixture creates only its own folder, so the subfolder "missing" does not exist.
  EXPECT_FALSE(book.SaveAs(PathOf("missing/kw.xls")));
}

// The batch saves after every text: a save that fails keeps the last good
// workbook.
TEST_F(KeyWordWorkbookTest, AFailedSaveKeepsThePreviousWorkbook) {
  TXLSKeyWordWorkbook book;
  book.AddSheet(u"Overall");
  ASSERT_TRUE(book.SetCell(0, 0, 0, std::u16string(u"FIRST"), true));
  ASSERT_TRUE(book.SaveAs(PathOf("kw.xls")));
  const auto size = fs::file_size(PathOf("kw.xls"));
  TXLSKeyWordWorkbook empty;
  EXPECT_FALSE(empty.SaveAs(PathOf("kw.xls"))) << "a workbook without sheets cannot be saved";
  EXPECT_EQ(fs::file_size(PathOf("kw.xls")), size);
  // An equal size alone would not prove equal content, so the cell is read back too.
  TReadBack back(PathOf("kw.xls"));
  ASSERT_NE(back.Cell(0, 0, 0), nullptr);
  EXPECT_EQ(back.Cell(0, 0, 0)->ValueAsString(), u"FIRST");
}

TEST_F(KeyWordWorkbookTest, InstallingMakesBatchesWriteWorkbooks) {
  // The maker is a global; clearing it first shows that the install call is what sets it.
  keywords::KWWorkbookMaker = nullptr;
  InstallKeyWordWorkbookWriter();
  ASSERT_TRUE(keywords::KWWorkbookMaker);
  EXPECT_NE(dynamic_cast<TXLSKeyWordWorkbook*>(keywords::KWWorkbookMaker().get()), nullptr);
  // Cleared again so that later tests in this process do not inherit the installed maker.
  keywords::KWWorkbookMaker = nullptr;
}

}  // namespace
}  // namespace qm::app
