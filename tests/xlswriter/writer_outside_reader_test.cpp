// Saved workbooks read by readers that share no code with ours: xlrd for
// sheets, values, types, formats and column widths, olefile for the
// compound file under its strict checks.
#include <gtest/gtest.h>

#include "platform/rt/utf.h"

#include "writer_test_support.h"
#include "xlswriter/xls_crypto.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_measures.h"
#include "xlswriter/xls_text.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter::testing {
namespace {

// With DEFECT_INCORRECT olefile raises an exception for defects it would otherwise only note, so a
// damaged container ends the script with an error. The second printed value is 0 when the stream's
// size is a multiple of 512.
constexpr const char* kOlefileCheck = R"(import sys, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
print(ole.listdir(), ole.get_size('Workbook') % 512)
)";

// Decrypts with the password in sys.argv[1] after the file name, then
// lists the values as xlrd reads them.
constexpr const char* kDecryptAndList = R"(import io, sys, msoffcrypto, xlrd
path, password = sys.argv[1].split('|')
office = msoffcrypto.OfficeFile(open(path, 'rb'))
office.load_key(password=password)
plain = io.BytesIO()
office.decrypt(plain)
book = xlrd.open_workbook(file_contents=plain.getvalue())
for sheet in book.sheets():
    print(ascii(sheet.name), [ascii(sheet.cell_value(r, 0)) for r in range(sheet.nrows)])
)";

class WriterOutsideReader : public TWriterFolderTest {
 protected:
  // A skip raised in SetUp keeps the test body from running, so the tests can call Python without
  // asking again.
  void SetUp() override {
    TWriterFolderTest::SetUp();
    const std::string missing = PythonMissingReason("xlrd olefile");
    if (!missing.empty()) GTEST_SKIP() << missing;
  }

  // A Python exception shows as a nonzero exit code, and the output is attached to the failure.
  // The expectation does not end the test, so the caller still compares the returned text.
  std::string Run(const char* AScript, const std::string& APath) {
    int exitCode = 0;
    const std::string output = RunPython(AScript, APath, exitCode);
    EXPECT_EQ(exitCode, 0) << output;
    return output;
  }
};

TEST_F(WriterOutsideReader, NewWorkbookIsOneSelectedEmptySheet) {
  TXLSFile file;
  const std::string path = PathOf("new.xls");
  file.SaveAs(platform::Utf8ToUtf16(path));
  EXPECT_EQ(Run(XlrdListingScript(), path), "sheets ['Sheet1']\nsheet 'Sheet1' selected\n");
  EXPECT_EQ(Run(kOlefileCheck, path), "[['Workbook']] 0\n");
}

TEST_F(WriterOutsideReader, ExportShapedWorkbookReadsBackWithValuesFormatsAndWidths) {
  // The code page decides how 8-bit strings are read. In 1252 the byte E9 in "caf\xE9" is an
  // accented e, which is what the listing expects; another code page could turn it into a
  // different letter.
  SetXLSCodePage(1252);
  TXLSFile file;
  TWorkbook& book = file.Workbook();
  book.Sheets().GetItem(0).SetName(u"Key words");
  TSheet& second = book.Sheets().Add(u"T\u00e9xt \u0416");

  TCells& cells = book.Sheets().GetItem(0).Cells();
  auto title = cells.GetItem(0, 0);
  title->SetValue(u"Word");
  title->SetFontBold(true);
  title->SetHAlign(TCellHAlignment::xlHAlignCenter);
  title->SetFillPattern(TXLPattern::xlPatternSolid);
  // Colour indexes are 7 higher in the file: fill colour 19 is listed as 26, and border colour 1
  // as 8.
  title->SetFillPatternBGColorIndex(19);
  title->SetBorderStyle(TCellBorderIndex::xlBorderBottom, TXLBorderStyle::bsMedium);
  title->SetBorderColorIndex(TCellBorderIndex::xlBorderBottom, 1);
  cells.GetItem(1, 0)->SetValue(u"\u0436\u0438\u0442\u044c");
  // The range counts characters from 1, both ends included. In the four-letter word it makes the
  // last two bold, which xlrd reports as a run starting at position 2, counted from 0, with weight
  // 700. The bold part reaches the end of the word, so no closing run follows.
  cells.GetItem(1, 0)->SetRichFormat("3-4(style:b;);");
  cells.GetItem(1, 1)->SetValue(int32_t{42});
  auto keyness = cells.GetItem(1, 2);
  keyness->SetValue(12.345);
  keyness->SetFormatStringIndex(2);  // "0.00"
  cells.GetItem(2, 0)->SetValue("caf\xE9");
  cells.GetItem(2, 1)->SetValue(true);
  // No format is set on this cell, yet the listing shows type 3 and 'm/d/yy': a date value brings
  // a date format with it.
  cells.GetItem(2, 2)->SetValue(TCellValue::Date(45358.5));
  auto doubled = cells.GetItem(3, 0);
  doubled->SetFormula("=B2*2");
  // xlrd does not calculate formulas. The 84.0 in the listing is this cached value, which the test
  // sets by hand to match 42 * 2.
  doubled->SetValue(84.0);
  auto copied = cells.GetItem(3, 1);
  copied->SetFormula("=A1");
  copied->SetValue(u"Word");
  // The cell is given a link but no value, and the listing shows the address as its text.
  cells.GetItem(4, 0)->SetHyperlink(u"http://example.com/");
  book.Sheets().GetItem(0).Columns().GetItem(0)->SetWidth(30);
  book.Sheets().GetItem(0).Columns().GetItem(2)->SetHidden(true);

  std::u16string longText;
  // These 5000 characters need two bytes each. The 10000 bytes exceed the 8224 a record body can
  // hold, so the string has to be continued in another record. The last letter is 4999 % 64 = 7
  // places after U+0400, hence the U+0407 in the listing.
  for (int i = 0; i < 5000; ++i) longText += static_cast<char16_t>(u'\u0400' + i % 64);
  second.Cells().GetItem(0, 0)->SetValue(std::u16string(8100, u'a'));
  second.Cells().GetItem(1, 0)->SetValue(longText);
  TRange& merged = second.Ranges().Add();
  // Rows 3 to 4 and columns 0 to 2, both ends included. xlrd gives the upper ends as exclusive, so
  // the same area reads (3, 5, 0, 3), and its six cells appear as blanks of type 6.
  merged.AddRect(3, 4, 0, 2);
  merged.MergeCells();

  const std::string path = PathOf("export.xls");
  file.SaveAs(platform::Utf8ToUtf16(path));
  // The part shared by the cells with default formatting, so the lines below differ only where the
  // test changed something.
  const std::string plain = " weight 400 align 0 fill 0 64 bottom 0 0 format ";
  // Each cell line starts with row, column and xlrd's type number: 1 text, 2 number, 3 date, 4
  // boolean, 6 blank. Column widths are in 256ths of a character, and the hidden column is
  // expected to keep its width.
  EXPECT_EQ(Run(XlrdListingScript(), path),
            "sheets ['Key words', 'T\\xe9xt \\u0416']\n"
            "sheet 'Key words' selected\n"
            "0 0 1 'Word' weight 700 align 2 fill 1 26 bottom 2 8 format 'General'\n"
            "1 0 1 '\\u0436\\u0438\\u0442\\u044c'" + plain + "'General'\n"
            "1 1 2 42.0" + plain + "'General'\n"
            "1 2 2 12.345" + plain + "'0.00'\n"
            "2 0 1 'caf\\xe9'" + plain + "'General'\n"
            "2 1 4 1" + plain + "'General'\n"
            "2 2 3 45358.5" + plain + "'m/d/yy'\n"
            "3 0 2 84.0" + plain + "'General'\n"
            "3 1 1 'Word'" + plain + "'General'\n"
            "4 0 1 'http://example.com/'" + plain + "'General'\n"
            "column 0 " + std::to_string(ColumnWidthTo256ths(30)) + " -\n"
            "column 2 " + std::to_string(ColumnWidthTo256ths(book.Sheets().GetItem(0).Columns().GetItem(2)->Width())) +
                " hidden\n"
            "link 4 0 url 'http://example.com/'\n"
            "runs 1 0 [(2, 700)]\n"
            "sheet 'T\\xe9xt \\u0416' -\n"
            "0 0 1 8100 chars 'aa'..'aa'" + plain + "'General'\n"
            "1 0 1 5000 chars '\\u0400\\u0401'..'\\u0406\\u0407'" + plain + "'General'\n"
            "3 0 6 ''" + plain + "'General'\n"
            "3 1 6 ''" + plain + "'General'\n"
            "3 2 6 ''" + plain + "'General'\n"
            "4 0 6 ''" + plain + "'General'\n"
            "4 1 6 ''" + plain + "'General'\n"
            "4 2 6 ''" + plain + "'General'\n"
            "merged [(3, 5, 0, 3)]\n");
  EXPECT_EQ(Run(kOlefileCheck, path), "[['Workbook']] 0\n");
}

TEST_F(WriterOutsideReader, EncryptedWorkbooksDecryptWithTheirPassword) {
  const std::string missing = PythonMissingReason("msoffcrypto");
  if (!missing.empty()) GTEST_SKIP() << missing << " (Debian package python3-msoffcrypto-tool)";
  TXLSFile file;
  TCells& cells = file.Workbook().Sheets().GetItem(0).Cells();
  // Many rows make the encrypted part long. Checking the last one below shows that decryption
  // stays in step to the end, not just over the first records.
  for (uint16_t r = 0; r < 300; ++r) cells.GetItem(r, 0)->SetValue(u"row " + platform::Utf8ToUtf16(std::to_string(r)));
  file.Workbook().Sheets().Add(u"Second").Cells().GetItem(0, 0)->SetValue(2.5);

  const std::string withPassword = PathOf("password.xls");
  file.SaveAsProtected(platform::Utf8ToUtf16(withPassword), u"s3cret");
  // The script takes a single argument, so path and password are joined by a bar and split again
  // there; neither may contain one.
  const std::string listing = Run(kDecryptAndList, withPassword + "|s3cret");
  // Cuts the listing at its second comma, which leaves the sheet name and the first two rows. The
  // texts have two layers of quotes because ascii() quotes each value and printing the list quotes
  // it again.
  EXPECT_EQ(listing.substr(0, listing.find(',', listing.find(',') + 1)), "'Sheet1' [\"'row 0'\", \"'row 1'\"");
  EXPECT_NE(listing.find("\"'row 299'\"]\n'Second' ['2.5']\n"), std::string::npos) << listing;

  // Protecting the workbook encrypts a plain SaveAs as well. The file then opens with the default
  // encryption password, not with "lock", and has to give the same listing as the copy saved with
  // a password.
  file.Workbook().Protect("lock");
  const std::string protectedPath = PathOf("protected.xls");
  file.SaveAs(platform::Utf8ToUtf16(protectedPath));
  EXPECT_EQ(Run(kDecryptAndList, protectedPath + "|" + platform::Utf16ToUtf8(kDefaultEncryptionPassword)), listing);
}

}  // namespace
}  // namespace qm::xlswriter::testing
