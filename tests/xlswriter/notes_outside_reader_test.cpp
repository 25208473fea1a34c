// Hyperlinks of every kind in a saved workbook, read by xlrd, a reader
// that shares no code with ours.
#include <gtest/gtest.h>

#include "platform/rt/utf.h"

#include "writer_test_support.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter::testing {
namespace {

// One line per link: first row, first column, type, address and text mark. ascii() turns
// characters outside ASCII into escapes, so the expected text doesn't depend on the encoding of
// the output stream.
constexpr const char* kXlrdLinks = R"(import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
for link in book.sheet_by_index(0).hyperlink_list:
    print(link.frowx, link.fcolx, link.type, ascii(link.url_or_path), ascii(link.textmark))
)";

class NotesOutsideReader : public TWriterFolderTest {
 protected:
  // GTEST_SKIP in SetUp also keeps the test body from running, so a machine without Python or xlrd
  // reports a skip and not a failure.
  void SetUp() override {
    TWriterFolderTest::SetUp();
    const std::string missing = PythonMissingReason("xlrd");
    if (!missing.empty()) GTEST_SKIP() << missing;
  }
};

TEST_F(NotesOutsideReader, XlrdReadsHyperlinksOfEveryKind) {
  TXLSFile file;
  TCells& cells = file.Workbook().Sheets().GetItem(0).Cells();
  cells.GetItem(0, 0)->SetHyperlink(u"http://example.org/a?b=1");
  cells.GetItem(1, 0)->SetHyperlink(u"C:\\Data\\book.xls");
  cells.GetItem(2, 0)->SetHyperlink(u"dir\\book.xls");
  cells.GetItem(3, 0)->SetHyperlink(u"\\\\server\\share\\book.xls");
  // The one link outside column 0, which shows that the column is carried through as well as the
  // row.
  cells.GetItem(4, 1)->SetHyperlink(u"Sheet1!C7");
  cells.GetItem(5, 0)->SetHyperlink(u"http://\u4F8B\u3048.jp/");
  const std::string path = PathOf("links.xls");
  file.SaveAs(platform::Utf8ToUtf16(path));

  int exitCode = 0;
  const std::string output = RunPython(kXlrdLinks, path, exitCode);
  ASSERT_EQ(exitCode, 0) << output;
  // A backslash is doubled by ascii() and again by this literal, so the two that open the UNC path
  // stand here as eight. A place in the workbook has its text in textmark and None as address; the
  // other kinds have it the other way round.
  EXPECT_EQ(output,
            "0 0 url 'http://example.org/a?b=1' None\n"
            "1 0 local file 'C:\\\\Data\\\\book.xls' None\n"
            "2 0 local file 'dir\\\\book.xls' None\n"
            "3 0 unc '\\\\\\\\server\\\\share\\\\book.xls' None\n"
            "4 1 workbook None 'Sheet1!C7'\n"
            "5 0 url 'http://\\u4f8b\\u3048.jp/' None\n");
}

}  // namespace
}  // namespace qm::xlswriter::testing
