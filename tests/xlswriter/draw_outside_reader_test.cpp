// Pictures and comments in a saved workbook, read by outside readers that
// share no code with ours: olefile finds the drawing records in the
// workbook stream, xlrd reads the comments with their authors.
#include <gtest/gtest.h>

#include "platform/rt/utf.h"

#include "tests/xlswriter/draw_test_support.h"
#include "tests/xlswriter/writer_test_support.h"
#include "xlswriter/xls_comments.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_images.h"
#include "xlswriter/xls_sheets.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter::testing {
namespace {

// One saved workbook with two comments and a picture is handed to Python scripts, and their
// printed output is compared as text. The fixture builds and saves the file before each test, and
// Run starts a script on it or reports why it cannot. This first script steps through the stream
// by the 4-byte record headers (id, then size), counts five kinds of drawing record and stops at
// id 0. It prints all five names in sorted order, so a kind that is absent appears as 0.
constexpr const char* kOlefileRecordCounts = R"(import struct, sys, olefile
ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
data = ole.openstream('Workbook').read()
names = {0xEB: 'MSODRAWINGGROUP', 0xEC: 'MSODRAWING', 0x5D: 'OBJ', 0x1B6: 'TXO', 0x1C: 'NOTE'}
counts = dict((name, 0) for name in names.values())
at = 0
while at + 4 <= len(data):
    rid, size = struct.unpack_from('<HH', data, at)
    if rid == 0:
        break
    if rid in names:
        counts[names[rid]] += 1
    at += 4 + size
print(' '.join('%s=%d' % (name, counts[name]) for name in sorted(counts)))
)";

// ascii() escapes characters outside ASCII, so the output does not depend on the console's
// encoding, and sorting by row and column fixes the order of the lines.
constexpr const char* kXlrdNotes = R"(import sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
for sheet in book.sheets():
    for (row, col), note in sorted(sheet.cell_note_map.items()):
        print(sheet.name, row, col, ascii(note.author), ascii(note.text))
)";

// The two sheets differ on purpose: the first has a comment added with false as its last argument,
// the second a picture and a comment added with true, which puts the author in front of the text.
class DrawOutsideReader : public TWriterFolderTest {
 protected:
  void SetUp() override {
    TWriterFolderTest::SetUp();
    TSheets& sheets = File.Workbook().Sheets();
    sheets.Add(u"Pictures");
    sheets.GetItem(0).CellComments().GetItem(2, 1)->Assign(u"Checked", u"Ann", "", false);
    WriteFile(PathOf("p.png"), PngHeader(300, 200));
    sheets.GetItem(1).Images().Add(PathOf("p.png"), 1, 1);
    sheets.GetItem(1).CellComments().GetItem(0, 0)->Assign(u"Caf\u00E9", u"Bo", "", true);
    Path = PathOf("drawings.xls");
    File.SaveAs(platform::Utf8ToUtf16(Path));
  }
  std::string Run(const char* AModule, const char* AScript) {
    const std::string missing = PythonMissingReason(AModule);
    // GTEST_SKIP in here would leave only this helper and not the test, so the reason travels back
    // as text with a "skip: " prefix that each test looks for.
    if (!missing.empty()) return "skip: " + missing;
    int exitCode = 0;
    const std::string output = RunPython(AScript, Path, exitCode);
    EXPECT_EQ(exitCode, 0) << output;
    return output;
  }

  TXLSFile File;
  std::string Path;
};

TEST_F(DrawOutsideReader, OlefileFindsTheDrawingRecords) {
  const std::string output = Run("olefile", kOlefileRecordCounts);
  if (output.starts_with("skip: ")) GTEST_SKIP() << output;
  // Two comments (shape, text box) and one picture; one object per shape.
  EXPECT_EQ(output, "MSODRAWING=5 MSODRAWINGGROUP=1 NOTE=2 OBJ=3 TXO=2\n");
}

// The doubled backslashes are meant: ascii() prints the line break and the accented letter as
// escapes, so the output holds a real backslash followed by n or xe9.
TEST_F(DrawOutsideReader, XlrdReadsTheComments) {
  const std::string output = Run("xlrd", kXlrdNotes);
  if (output.starts_with("skip: ")) GTEST_SKIP() << output;
  EXPECT_EQ(output,
            "Sheet1 2 1 'Ann' 'Checked'\n"
            "Pictures 0 0 'Bo' 'Bo:\\nCaf\\xe9'\n");
}

}  // namespace
}  // namespace qm::xlswriter::testing
