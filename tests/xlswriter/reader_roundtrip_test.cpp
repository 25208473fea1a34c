// Workbooks written by our own writer and read back: values, formats,
// lines, ranges, page setup, window, names, formulas and encryption.
#include <gtest/gtest.h>

#include "platform/rt/stream.h"
#include "reader_test_support.h"
#include "writer_test_support.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter::testing {
namespace {

// A facade written to memory and read into a second facade.
class ReaderRoundTrip : public ::testing::Test {
 protected:
  // The workbook that a test fills before it calls ReadBack.
  TWorkbook& Source() { return FSource.Workbook(); }
  // Relies on a new workbook having one sheet from the start.
  TSheet& SourceSheet() { return Source().Sheets().GetItem(0); }

  // Saves the source to bytes in memory and reads them into the target. The result refers to
  // FTarget, whose contents a second call replaces, so cells or sheets obtained from an earlier
  // call must not be used after it.
  TWorkbook& ReadBack(const TReaderOptions& AOptions = {}) {
    ReadCompoundFile(FTarget, SaveToBytes(FSource), AOptions);
    return FTarget.Workbook();
  }

  // Source and target are separate facades, so a check cannot pass on data that merely stayed in
  // memory and never went through the file.
  TXLSFile FSource;
  TXLSFile FTarget;
};

TEST_F(ReaderRoundTrip, ValuesOfEveryKind) {
  TCells& cells = SourceSheet().Cells();
  cells.GetItem(0, 0)->SetValue(3.25);
  // Set as an integer but compared below as a double: the test asks for the number to survive, not
  // its integer type.
  cells.GetItem(0, 1)->SetValue(int32_t{-42});
  // An 8-bit string with a character above 0x7F, which must come back as the same byte.
  cells.GetItem(1, 0)->SetValue("caf\xE9");
  cells.GetItem(1, 1)->SetValue(u"\u041F\u0440\u0438\u0432\u0435\u0442");
  cells.GetItem(2, 0)->SetValue(true);
  cells.GetItem(2, 1)->SetValue(false);
  // Column 255 and, in the next line, row 65535 are the last ones a BIFF8 sheet has. The half in
  // 45000.5 is noon, so the time of day is checked too.
  cells.GetItem(3, 255)->SetValue(TCellValue::Date(45000.5));
  cells.GetItem(65535, 0)->SetValue(1e300);

  TWorkbook& read = ReadBack();
  ASSERT_EQ(read.Sheets().Count(), 1);
  const TCells& got = read.Sheets().GetItem(0).Cells();
  EXPECT_EQ(got.Find(0, 0)->Value(), TCellValue(3.25));
  EXPECT_DOUBLE_EQ(got.Find(0, 1)->Value().AsDouble(), -42);
  EXPECT_EQ(got.Find(1, 0)->Value(), TCellValue("caf\xE9"));
  EXPECT_EQ(got.Find(1, 1)->Value().WideText(), u"\u041F\u0440\u0438\u0432\u0435\u0442");
  EXPECT_EQ(got.Find(2, 0)->Value(), TCellValue(true));
  EXPECT_EQ(got.Find(2, 1)->Value(), TCellValue(false));
  EXPECT_EQ(got.Find(3, 255)->Value(), TCellValue::Date(45000.5));
  EXPECT_EQ(got.Find(65535, 0)->Value(), TCellValue(1e300));
  EXPECT_EQ(read.ProcessingState(), TXLSProcessingState::psDataFromFile);
}

TEST_F(ReaderRoundTrip, NumbersUnderADateFormatBecomeDates) {
  TCells& cells = SourceSheet().Cells();
  // A plain number; the date format set next is what makes the reader return a date.
  cells.GetItem(0, 0)->SetValue(61.0);
  cells.GetItem(0, 0)->SetFormatStringIndex(kDefaultDateFormatPosition);
  // Serial 60 in the file's calendar is 29 February 1900, which did not exist, so the reader moves
  // it to the next real day, 61.
  cells.GetItem(1, 0)->SetValue(60.0);
  cells.GetItem(1, 0)->SetFormatStringIndex(kDefaultDateFormatPosition);
  cells.GetItem(2, 0)->SetValue(61.0);  // no date format: stays a number

  const TCells& got = ReadBack().Sheets().GetItem(0).Cells();
  // 1 March 1900 both times: the file's serial 60 is a day that never was.
  EXPECT_EQ(got.Find(0, 0)->Value(), TCellValue::Date(61));
  EXPECT_EQ(got.Find(1, 0)->Value(), TCellValue::Date(61));
  EXPECT_EQ(got.Find(2, 0)->Value(), TCellValue(61.0));
}

TEST_F(ReaderRoundTrip, CellFormats) {
  TCells& cells = SourceSheet().Cells();
  cells.GetItem(0, 0)->SetValue(u"bold");
  cells.GetItem(0, 0)->SetFontBold(true);
  cells.GetItem(0, 0)->SetFontName(u"Courier New");
  cells.GetItem(1, 0)->SetValue(1.0);
  cells.GetItem(1, 0)->SetBorderStyle(TCellBorderIndex::xlBorderBottom, TXLBorderStyle::bsMedium);
  cells.GetItem(1, 0)->SetHAlign(TCellHAlignment::xlHAlignCenter);
  cells.GetItem(2, 0)->SetValue(2.0);
  cells.GetItem(2, 0)->SetFillPattern(TXLPattern::xlPatternSolid);
  cells.GetItem(2, 0)->SetFillPatternBGColorIndex(19);
  cells.GetItem(3, 0)->SetValue(0.5);
  // AddFormat returns the index of the new format in the source workbook's own table.
  cells.GetItem(3, 0)->SetFormatStringIndex(FSource.Workbook().FormatStrings().AddFormat(u"0.000%"));

  const TCells& got = ReadBack().Sheets().GetItem(0).Cells();
  EXPECT_TRUE(got.Find(0, 0)->FontBold());
  EXPECT_EQ(got.Find(0, 0)->FontName(), u"Courier New");
  // Guards against one cell's font spreading to a neighbour that has just a border and an
  // alignment.
  EXPECT_FALSE(got.Find(1, 0)->FontBold());
  EXPECT_EQ(got.Find(1, 0)->BorderStyle(TCellBorderIndex::xlBorderBottom), TXLBorderStyle::bsMedium);
  EXPECT_EQ(got.Find(1, 0)->HAlign(), TCellHAlignment::xlHAlignCenter);
  EXPECT_EQ(got.Find(2, 0)->FillPattern(), TXLPattern::xlPatternSolid);
  EXPECT_EQ(got.Find(2, 0)->FillPatternBGColorIndex(), 19);
  // The format is looked up through the index that was read and compared as text, since the index
  // itself need not be the same in the two workbooks.
  const TNumberFormat format = FTarget.Workbook().FormatStrings().GetFormat(got.Find(3, 0)->FormatStringIndex());
  EXPECT_EQ(format.FormatString, u"0.000%");
}

TEST_F(ReaderRoundTrip, RowsColumnsAndMergedCells) {
  TSheet& sheet = SourceSheet();
  sheet.Columns().GetItem(2)->SetWidth(20);
  sheet.Columns().GetItem(3)->SetHidden(true);
  sheet.Rows().GetItem(4)->SetHeight(30);
  sheet.Rows().GetItem(5)->SetHidden(true);
  // Each call adds one outline level, so the same rows grouped twice end at level 2.
  sheet.GroupRows(6, 7);
  sheet.GroupRows(6, 7);
  sheet.Cells().GetItem(10, 1)->SetValue(u"merged");
  TRange& range = sheet.Ranges().Add();
  // First and last row, then first and last column: rows 10 to 11, columns 1 to 3. The rectangle
  // has to be there before MergeCells, which works on what the range holds.
  range.AddRect(10, 11, 1, 3);
  range.MergeCells();

  TSheet& got = ReadBack().Sheets().GetItem(0);
  // Widths are stored in whole 256ths of a character, about 0.004, hence the tolerance. Heights
  // are stored in twentieths of a point, and 30 is exactly 600 of them.
  EXPECT_NEAR(got.Columns().Find(2)->Width(), 20, 0.01);
  EXPECT_TRUE(got.Columns().Find(3)->Hidden());
  EXPECT_DOUBLE_EQ(got.Rows().Find(4)->Height(), 30);
  EXPECT_TRUE(got.Rows().Find(5)->Hidden());
  EXPECT_EQ(got.Rows().Find(7)->OutlineLevel(), 2);
  TRangeRect merged;
  // Asks for the corner opposite the cell that holds the text, so the entire rectangle must have
  // been read, not just its start.
  ASSERT_TRUE(got.FindMergedRectContainingCellCoord(11, 3, merged));
  EXPECT_EQ(merged, (TRangeRect{10, 11, 1, 3, 0}));
  EXPECT_EQ(got.Cells().Find(10, 1)->Value().WideText(), u"merged");
}

TEST_F(ReaderRoundTrip, SheetsPageSetupWindowAndNames) {
  TSheet& first = SourceSheet();
  TSheet& second = Source().Sheets().Add(u"Hidden one");
  second.SetVisible(false);
  TPageSetup& page = first.PageSetup();
  page.Orientation = TXLSPageOrientation::xlLandscape;
  page.PaperSize = TXLPaperSize::xlPaperA4;
  page.LeftMargin = 1.25;
  page.HeaderMargin = 0.3;
  page.HeaderTextLeft = u"Left";
  page.HeaderText = u"Centre";
  // The ampersand also introduces the left, centre and right sections in the stored text, so &P
  // must pass through the splitting unchanged.
  page.FooterTextRight = u"Page &P";
  page.CenterHorizontally = true;
  page.PrintGrid = true;
  page.StartPageNum = 3;
  // Zoom off selects fitting to pages, which gives FitPagesWidth its meaning.
  page.Zoom = false;
  page.FitPagesWidth = 2;
  page.RowGroupAtTop = true;
  page.PrintArea().AddRect(0, 9, 0, 4);
  page.PrintTitleRows(0, 1);
  // First and last column are both 0: one title column, with index 0 as a real column and not as a
  // missing value.
  page.PrintTitleColumns(0, 0);
  first.Freeze(2, 1);
  first.WindowOptions.ZoomPercent = 150;
  first.WindowOptions.DisplayGrids = false;
  // The file keeps a hash of the password, not the password, so the check below compares hashes
  // and the mode value.
  first.ProtectWithMode("pw", 0x4403);
  first.Cells().GetItem(0, 0)->SetValue(1.0);
  // A named range is stored as a defined name in the file and must come back as a range of its
  // sheet.
  TRange& named = first.Ranges().Add();
  named.AddRect(0, 3, 0, 0);
  named.SetName(u"Totals");

  TWorkbook& read = ReadBack();
  ASSERT_EQ(read.Sheets().Count(), 2);
  EXPECT_EQ(read.Sheets().GetItem(1).Name(), u"Hidden one");
  EXPECT_FALSE(read.Sheets().GetItem(1).Visible());
  TSheet& got = read.Sheets().GetItem(0);
  // No line above selects a sheet; the first one is expected to be the selected one by itself.
  EXPECT_TRUE(got.Selected());
  const TPageSetup& gotPage = got.PageSetup();
  EXPECT_EQ(gotPage.Orientation, TXLSPageOrientation::xlLandscape);
  EXPECT_EQ(gotPage.PaperSize, TXLPaperSize::xlPaperA4);
  EXPECT_DOUBLE_EQ(gotPage.LeftMargin, 1.25);
  EXPECT_DOUBLE_EQ(gotPage.HeaderMargin, 0.3);
  EXPECT_EQ(gotPage.HeaderTextLeft, u"Left");
  EXPECT_EQ(gotPage.HeaderText, u"Centre");
  EXPECT_EQ(gotPage.FooterTextRight, u"Page &P");
  EXPECT_TRUE(gotPage.CenterHorizontally);
  EXPECT_TRUE(gotPage.PrintGrid);
  EXPECT_EQ(gotPage.StartPageNum, 3);
  EXPECT_FALSE(gotPage.Zoom);
  EXPECT_EQ(gotPage.FitPagesWidth, 2);
  EXPECT_TRUE(gotPage.RowGroupAtTop);
  // Only the row flag was changed, so this catches a reader that mixes up the two outline
  // directions.
  EXPECT_FALSE(gotPage.ColumnGroupAtLeft);
  // ASSERT rather than EXPECT, because the next line reads rectangle 0 and needs it to exist.
  ASSERT_EQ(gotPage.PrintArea().RectsCount(), 1);
  EXPECT_EQ(gotPage.PrintArea().Rect(0).RowTo, 9);
  EXPECT_EQ(gotPage.PrintRowsOnEachPageTo(), 1);
  EXPECT_EQ(gotPage.PrintColumnsOnEachPageFrom(), 0);
  EXPECT_EQ(gotPage.PrintColumnsOnEachPageTo(), 0);
  EXPECT_EQ(got.WindowOptions.FreezePoint, (TCellCoord{2, 1, 0}));
  EXPECT_EQ(got.WindowOptions.ZoomPercent, 150);
  EXPECT_FALSE(got.WindowOptions.DisplayGrids);
  EXPECT_EQ(got.ProtectPasswordHash(), first.ProtectPasswordHash());
  EXPECT_EQ(got.ProtectMode(), 0x4403);
  const TRange* totals = got.Ranges().FindByName(u"Totals");
  ASSERT_NE(totals, nullptr);
  EXPECT_EQ(totals->Rect(0).RowTo, 3);
  // The link table keeps no local names: the next save registers them.
  EXPECT_EQ(read.LinkTable().LocalDocument().NamesCount(), 0);
}

// Title columns are stored as a reference that runs over the full height of the sheet. The reader
// must see that as columns 2 to 3 and not also as a set of title rows.
TEST_F(ReaderRoundTrip, ColumnTitlesAloneStayColumns) {
  SourceSheet().PageSetup().PrintTitleColumns(2, 3);
  const TPageSetup& got = ReadBack().Sheets().GetItem(0).PageSetup();
  EXPECT_EQ(got.PrintColumnsOnEachPageFrom(), 2);
  EXPECT_EQ(got.PrintColumnsOnEachPageTo(), 3);
  EXPECT_EQ(got.PrintRowsOnEachPageFrom(), kPrintTitleNotSet);
}

TEST_F(ReaderRoundTrip, FormulasDecodedOrLeftOut) {
  TCells& cells = SourceSheet().Cells();
  cells.GetItem(0, 0)->SetValue(1.0);
  cells.GetItem(1, 0)->SetValue(2.0);
  cells.GetItem(2, 0)->SetFormula("SUM(A1:A2)");
  // The value is set after the formula and becomes its stored result; the two live side by side in
  // the cell, as the checks on both show.
  cells.GetItem(2, 0)->SetValue(3.0);
  cells.GetItem(3, 0)->SetFormula("A1&\"x\"");
  cells.GetItem(3, 0)->SetValue(u"1x");

  {
    const TCells& got = ReadBack().Sheets().GetItem(0).Cells();
    EXPECT_EQ(got.Find(2, 0)->Formula(), "SUM(A1:A2)");
    EXPECT_EQ(got.Find(2, 0)->Value(), TCellValue(3.0));
    EXPECT_EQ(got.Find(3, 0)->Formula(), "A1&\"x\"");
    EXPECT_EQ(got.Find(3, 0)->Value().WideText(), u"1x");
  }
  // The second read fills the same target again, this time without formulas: the texts are gone,
  // while the numeric and the string result remain.
  TReaderOptions noFormulas;
  noFormulas.ReadFormulas = false;
  const TCells& got = ReadBack(noFormulas).Sheets().GetItem(0).Cells();
  EXPECT_EQ(got.Find(2, 0)->Formula(), "");
  EXPECT_EQ(got.Find(2, 0)->Value(), TCellValue(3.0));
  EXPECT_EQ(got.Find(3, 0)->Value().WideText(), u"1x");
}

TEST_F(ReaderRoundTrip, HyperlinksAndValidations) {
  TSheet& sheet = SourceSheet();
  // This cell gets no value, only a link; the second cell has a text that the link must not
  // replace.
  sheet.Cells().GetItem(0, 0)->SetHyperlink(u"http://example.com/page");
  sheet.Cells().GetItem(1, 0)->SetValue(u"sheet link");
  sheet.Cells().GetItem(1, 0)->SetHyperlink(u"Sheet1!C3");
  // The last four arguments are first and last row, then first and last column, so the rule covers
  // rows 2 to 5 of column 1. The expressions are passed, and compared below, as text.
  sheet.CellValidations().AddValidation(TCellValidationType::cvtIsInteger, TCellValidationOperation::cvoBetween,
                                        "1", "10", true, true, true, TCellValidationErrorStyle::cveWarning,
                                        u"Input", u"A whole number", u"Error", u"1 to 10", 2, 5, 1, 1);

  TSheet& got = ReadBack().Sheets().GetItem(0);
  EXPECT_EQ(got.Cells().Find(0, 0)->Hyperlink(), u"http://example.com/page");
  EXPECT_EQ(got.Cells().Find(0, 0)->HyperlinkType(), TCellHyperlinkType::hltURL);
  // A target inside the workbook keeps its sheet name and cell in one string.
  EXPECT_EQ(got.Cells().Find(1, 0)->Hyperlink(), u"Sheet1!C3");
  EXPECT_EQ(got.Cells().Find(1, 0)->Value().WideText(), u"sheet link");
  ASSERT_EQ(got.CellValidations().Count(), 1);
  const TCellValidation& rule = got.CellValidations().GetItem(0);
  EXPECT_EQ(rule.ValidationType, TCellValidationType::cvtIsInteger);
  EXPECT_EQ(rule.ValidationOperation, TCellValidationOperation::cvoBetween);
  EXPECT_EQ(rule.ErrorStyle, TCellValidationErrorStyle::cveWarning);
  EXPECT_EQ(rule.Expression1, "1");
  EXPECT_EQ(rule.Expression2, "10");
  EXPECT_EQ(rule.ErrorMessage, u"1 to 10");
  ASSERT_EQ(rule.Rects().RectsCount(), 1);
  EXPECT_EQ(rule.Rects().Rect(0), (TRangeRect{2, 5, 1, 1, 0}));
}

TEST_F(ReaderRoundTrip, ReadingReplacesTheWholeWorkbook) {
  // The target now has two sheets, its initial one and this one; the single sheet found after the
  // read shows that nothing was added to what was there.
  FTarget.Workbook().Sheets().Add(u"Old");
  SourceSheet().Cells().GetItem(0, 0)->SetValue(1.0);
  TWorkbook& read = ReadBack();
  ASSERT_EQ(read.Sheets().Count(), 1);
  EXPECT_EQ(read.Sheets().GetItem(0).Name(), u"Sheet1");
}

TEST_F(ReaderRoundTrip, ProgressEndsAtOne) {
  SourceSheet().Cells().GetItem(0, 0)->SetValue(1.0);
  const std::string bytes = SaveToBytes(FSource);
  // Built from a byte vector because the stream takes uint8_t, while SaveToBytes returns a string.
  // It is handed to the reader by pointer and must live through the read.
  platform::TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  std::vector<double> rates;
  TXLSReader reader(FTarget);
  // The callback appends to a local vector by reference, so rates has to outlive the read.
  reader.SetOnProgress([&](double ARate) { rates.push_back(ARate); });
  reader.ReadFromStream(&stream, {}, {});
  ASSERT_FALSE(rates.empty());
  // Rates may repeat but never fall; together with the next two checks they start above 0 and stay
  // within 1.
  EXPECT_TRUE(std::is_sorted(rates.begin(), rates.end()));
  EXPECT_GT(rates.front(), 0.0);
  EXPECT_LE(rates.back(), 1.0);
}

TEST_F(ReaderRoundTrip, NullStreamLeavesTheWorkbookAsItWas) {
  TXLSReader reader(FTarget);
  // A null stream is ignored without an exception, and the target still has the one sheet it was
  // created with.
  reader.ReadFromStream(nullptr, {}, {});
  EXPECT_EQ(FTarget.Workbook().Sheets().Count(), 1);
}

// Encrypted files and the file-level queries, on disk.
class ReaderFiles : public TWriterFolderTest {};

TEST_F(ReaderFiles, EncryptedWithAPasswordOrTheDefaultOne) {
  TXLSFile source;
  source.Workbook().Sheets().GetItem(0).Cells().GetItem(1, 1)->SetValue(u"secret text");
  // Encrypts with a password that the reader has to be given.
  source.SaveAsProtected(WidePathOf("user.xls"), u"letmein");
  // Protecting the workbook makes the next save encrypt with the default password, so that file
  // opens without one.
  source.Workbook().Protect("p");
  source.SaveAs(WidePathOf("default.xls"));
  // Must come before the last save, or plain.xls would be encrypted like default.xls.
  source.Workbook().UnProtectWithoutPassword();
  source.SaveAs(WidePathOf("plain.xls"));

  TXLSFile target;
  TXLSReader reader(target);
  reader.ReadFromFile(WidePathOf("user.xls"), u"letmein", {});
  EXPECT_EQ(target.Workbook().Sheets().GetItem(0).Cells().Find(1, 1)->Value().WideText(), u"secret text");
  // The same reader object is used for several files in turn; each read replaces the target's
  // contents.
  reader.ReadFromFile(WidePathOf("default.xls"), {}, {});
  EXPECT_EQ(target.Workbook().Sheets().GetItem(0).Cells().Find(1, 1)->Value().WideText(), u"secret text");
  // The protection itself is read back, not just the decrypted cells.
  EXPECT_TRUE(target.Workbook().IsProtected());
  EXPECT_EQ(ThrownText([&] { reader.ReadFromFile(WidePathOf("user.xls"), u"wrong", {}); }),
            "Error: file is protected, and password is invalid!");

  // The failed read let go of the file.
  EXPECT_EQ(TXLSReader::GetFileProtectionMethod(WidePathOf("plain.xls")), 0);
  // The default password counts as no protection here: the answer is 0 as for the plain file, and
  // only the file with the user's password gives 10.
  EXPECT_EQ(TXLSReader::GetFileProtectionMethod(WidePathOf("default.xls")), 0);
  EXPECT_EQ(TXLSReader::GetFileProtectionMethod(WidePathOf("user.xls")), 10);
}

TEST_F(ReaderFiles, FileVersion) {
  TXLSFile source;
  source.SaveAs(WidePathOf("book.xls"));
  // The same kind of records, but in a stream called Book, so it is the stream's name that
  // decides.
  WriteFile(PathOf("older.xls"), CompoundFileOf(OneSheetStream({}), "Book"));
  WriteFile(PathOf("text.xls"), "not a compound file");
  EXPECT_EQ(TXLSReader::GetFileVersion(WidePathOf("book.xls")), 8);
  EXPECT_EQ(TXLSReader::GetFileVersion(WidePathOf("older.xls")), 0);
  EXPECT_EQ(TXLSReader::GetFileVersion(WidePathOf("text.xls")), 0);
  // A missing file yields 0 like an unsuitable one; the query does not throw.
  EXPECT_EQ(TXLSReader::GetFileVersion(WidePathOf("missing.xls")), 0);

  TXLSFile target;
  TXLSReader reader(target);
  // A full read of the same file does throw, because it needs the stream named Workbook.
  EXPECT_EQ(ThrownText([&] { reader.ReadFromFile(WidePathOf("older.xls"), {}, {}); }),
            "Stream not found: Workbook. File format is not Excel 97 or higher.");
}

}  // namespace
}  // namespace qm::xlswriter::testing
