// Opening through the facade: the workbook replaced by what was read,
// DataFromFile, the reader options, and saving again what was opened.
#include <gtest/gtest.h>

#include "platform/rt/stream.h"
#include "platform/rt/utf.h"
#include "writer_test_support.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_workbook.h"
#include "xlswriter/xls_writer_record.h"

namespace qm::xlswriter::testing {
namespace {

// Saves workbooks through one TXLSFile, opens the files in another and checks the cells, the
// DataFromFile flag and what a second save writes. The fixture supplies the folder and paths for
// these files; the test of the reader options touches no file and does without it. Besides the
// good files, a null stream and a file of plain text show what opening does to the flag.
class FacadeOpen : public TWriterFolderTest {};

TEST_F(FacadeOpen, OpenedWorkbookSavesAgainWithTheFilesOwnCellFormats) {
  TXLSFile original;
  TCells& cells = original.Workbook().Sheets().GetItem(0).Cells();
  cells.GetItem(0, 0)->SetValue(u"title");
  cells.GetItem(0, 0)->SetFontBold(true);
  cells.GetItem(1, 0)->SetValue(2.5);
  original.Workbook().Sheets().Add(u"Second").Cells().GetItem(3, 3)->SetValue(u"x");
  original.SaveAs(WidePathOf("first.xls"));

  TXLSFile reopened;
  // This cell is not in the saved file, so its absence after opening proves that the old content
  // was replaced and not merged.
  reopened.Workbook().Sheets().GetItem(0).Cells().GetItem(9, 9)->SetValue(u"replaced");
  EXPECT_FALSE(reopened.DataFromFile());
  reopened.OpenFile(WidePathOf("first.xls"));
  EXPECT_TRUE(reopened.DataFromFile());
  TWorkbook& book = reopened.Workbook();
  // The sheet a new workbook starts with, and the added one.
  ASSERT_EQ(book.Sheets().Count(), 2);
  EXPECT_EQ(book.Sheets().GetItem(1).Name(), u"Second");
  EXPECT_EQ(book.Sheets().GetItem(0).Cells().Find(9, 9), nullptr);
  const TCell* title = book.Sheets().GetItem(0).Cells().Find(0, 0);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Value().WideText(), u"title");
  EXPECT_TRUE(title->FontBold());

  // The file's XF table comes whole, so no built-in cell formats go in
  // front of it: every XF index is the table index itself.
  const std::vector<TRecord> records = ParseRecords(WorkbookStreamOf(SaveToBytes(reopened)));
  // One record for each table entry: a built-in format written in addition would make the count
  // larger.
  EXPECT_EQ(CountRecords(records, kRecordXF),
            static_cast<size_t>(book.XFTable().Count()));
  const TRecord* label = FindRecord(records, kRecordLABELSST);
  ASSERT_NE(label, nullptr);
  // The index follows the two-byte row and column, at offset 4 of the record. It must equal the
  // cell's table index with nothing added.
  EXPECT_EQ(U16At(label->Body, 4), title->XFTableIndex());

  reopened.Clear();
  EXPECT_FALSE(reopened.DataFromFile());
}

TEST_F(FacadeOpen, AnOpenedWorkbookSavedAgainReadsTheSameOutside) {
  // An empty reason means that Python and xlrd can be used; otherwise the test is skipped, not
  // failed.
  const std::string missing = PythonMissingReason("xlrd");
  if (!missing.empty()) GTEST_SKIP() << missing;
  TXLSFile original;
  TSheet& sheet = original.Workbook().Sheets().GetItem(0);
  // Fonts, alignment, fill, border, number format, date, column width and a non-ASCII text are all
  // set, so that the second save has something of each to lose.
  auto title = sheet.Cells().GetItem(0, 0);
  title->SetValue(u"Word");
  title->SetFontBold(true);
  title->SetHAlign(TCellHAlignment::xlHAlignCenter);
  title->SetFillPattern(TXLPattern::xlPatternSolid);
  title->SetFillPatternBGColorIndex(19);
  title->SetBorderStyle(TCellBorderIndex::xlBorderBottom, TXLBorderStyle::bsMedium);
  sheet.Cells().GetItem(1, 0)->SetValue(12.5);
  sheet.Cells().GetItem(1, 0)->SetFormatStringIndex(2);
  sheet.Cells().GetItem(1, 1)->SetValue(TCellValue::Date(45000));
  sheet.Columns().GetItem(0)->SetWidth(25);
  original.Workbook().Sheets().Add(u"Zweite").Cells().GetItem(2, 2)->SetValue(u"\u00e4");
  original.SaveAs(WidePathOf("first.xls"));

  TXLSFile reopened;
  reopened.OpenFile(WidePathOf("first.xls"));
  reopened.SaveAs(WidePathOf("second.xls"));
  int exitCode = 0;
  const std::string first = RunPython(XlrdListingScript(), PathOf("first.xls"), exitCode);
  ASSERT_EQ(exitCode, 0) << first;
  const std::string second = RunPython(XlrdListingScript(), PathOf("second.xls"), exitCode);
  ASSERT_EQ(exitCode, 0) << second;
  // The two listings are compared with each other, so no expected listing has to be kept up to
  // date when the script changes.
  EXPECT_EQ(second, first);
}

TEST_F(FacadeOpen, NullStreamLeavesTheWorkbookButCountsAsOpened) {
  TXLSFile file;
  file.Workbook().Sheets().GetItem(0).Cells().GetItem(0, 0)->SetValue(1.0);
  // Nothing is read and the cell set above stays, yet the flag turns true.
  file.OpenStream(nullptr);
  EXPECT_TRUE(file.DataFromFile());
  EXPECT_NE(file.Workbook().Sheets().GetItem(0).Cells().Find(0, 0), nullptr);
}

TEST_F(FacadeOpen, AFileThatIsNoWorkbookRaisesAndIsNotTakenForOne) {
  WriteFile(PathOf("text.xls"), "not a compound file");
  TXLSFile file;
  // Any exception type will do; what matters is that the flag stays false after a failed open.
  EXPECT_ANY_THROW(file.OpenFile(WidePathOf("text.xls")));
  EXPECT_FALSE(file.DataFromFile());
}

TEST(FacadeReaderOptions, DefaultsAndSetters) {
  TXLSFile file;
  EXPECT_TRUE(file.ReadEmptyCells());
  EXPECT_TRUE(file.ReadRowFormats());
  EXPECT_TRUE(file.ReadColumnFormats());
  EXPECT_TRUE(file.ReadFormulas());
  EXPECT_FALSE(file.RaiseErrorOnReadUnknownFormula());
  EXPECT_TRUE(file.ReadDrawings());
  // Both options are moved away from their defaults, so a setter without effect would fail the
  // checks below.
  file.SetReadFormulas(false);
  file.SetRaiseErrorOnReadUnknownFormula(true);
  EXPECT_FALSE(file.ReadFormulas());
  EXPECT_TRUE(file.RaiseErrorOnReadUnknownFormula());
}

}  // namespace
}  // namespace qm::xlswriter::testing
