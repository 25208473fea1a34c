// Separated text of a sheet's rectangle: the line form, awkward cell texts
// read back by Python's csv module, and saving to a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "html_txt_python_test.h"
#include "platform/rt/utf.h"
#include "xlswriter/easy_stream.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_sheet.h"
#include "xlswriter/xls_workbook.h"
#include "xlswriter/xls_writer_txt.h"
#include "xlswriter/xls_writer_txt_file.h"

namespace qm::xlswriter::testing {
namespace {

// Every parsed row is printed as one line of space-separated tokens, each an equals sign followed
// by the hex of the field's UTF-8 bytes, so "x" prints as =78. The equals sign keeps an empty
// field visible as a token, and the hex keeps spaces and line breaks inside a field from splitting
// the output. The newline='' argument hands line breaks to the csv module unchanged, which is what
// lets CR LF inside a field be told from a bare LF.
constexpr const char* kCsvReader = R"(import sys, csv
delimiter = '\t' if sys.argv[2] == 'tab' else ','
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    for row in csv.reader(f, delimiter=delimiter):
        print(' '.join('=' + field.encode('utf-8').hex() for field in row))
)";

class TxtWriterTest : public ::testing::Test {
 protected:
  TSheet& Sheet() { return workbook.Sheets().GetItem(0); }
  void SetText(uint16_t ARow, uint16_t ACol, const std::u16string& AText) {
    Sheet().Cells().GetItem(ARow, ACol)->SetValue(TCellValue(AText));
  }
  // Collects the output in memory, so the tests compare exact bytes, line ends included. As the
  // calls show, a rectangle gives first row, last row, first column and last column, both ends
  // included, before its fifth member.
  std::string Text(TTXTFileType AType, const TRangeRect& ARect) {
    TEasyStream stream;
    TXLSWriterTXT(Sheet()).SaveToStream(stream, AType, ARect);
    return std::string(stream.Bytes().begin(), stream.Bytes().end());
  }

  TWorkbook workbook{1};
};

TEST_F(TxtWriterTest, CommaTextQuotesEveryFieldTabTextNone) {
  SetText(0, 0, u"x");
  SetText(0, 1, u"y");
  const TRangeRect row{0, 0, 0, 1, 0};
  EXPECT_EQ(Text(TTXTFileType::txtCSV, row), "\"x\",\"y\"\r\n");
  EXPECT_EQ(Text(TTXTFileType::txtTab, row), "x\ty\r\n");
}

// The rectangle covers rows 0 to 1 and columns 1 to 2, and only row 1, column 2 holds a value. Row
// 0 still gives its tab and line end, and row 1 gives an empty field before 1.5, so the position
// of a field always tells its column.
TEST_F(TxtWriterTest, EmptyCellsAndNumbersTakeTheirPlaces) {
  Sheet().Cells().GetItem(1, 2)->SetValue(TCellValue(1.5));
  EXPECT_EQ(Text(TTXTFileType::txtTab, {0, 1, 1, 2, 0}), "\t\r\n\t1.5\r\n");
}

// The first row, 3, lies after the last row, 2. The result has to be empty text, without even a
// line end, although the sheet does hold a value elsewhere.
TEST_F(TxtWriterTest, RectangleEndingBeforeItStartsWritesNothing) {
  SetText(0, 0, u"x");
  EXPECT_EQ(Text(TTXTFileType::txtCSV, {3, 2, 0, 0, 0}), "");
}

TEST_F(TxtWriterTest, QuoteInsideACommaFieldIsDoubled) {
  SetText(0, 0, u"say \"hi\"");
  EXPECT_EQ(Text(TTXTFileType::txtCSV, {0, 0, 0, 0, 0}), "\"say \"\"hi\"\"\"\r\n");
}

// Texts that break separated text unless quoted, and characters no 8-bit
// code page holds together.
const std::u16string kAwkwardTexts[] = {
    u"a,b", u"say \"hi\"", u"two\nlines", u"two\r\nlines", u"tab\there", u"\"", u"café – Ωμέγα ✓", u"", u"plain",
};

TEST_F(TxtWriterTest, AwkwardTextsComeBackThroughPythonsCsvReader) {
  if (const std::string reason = PythonMissingReason(); !reason.empty()) GTEST_SKIP() << reason;
  const uint16_t count = std::size(kAwkwardTexts);
  for (uint16_t i = 0; i < count; ++i) SetText(0, i, kAwkwardTexts[i]);
  SetText(1, 0, u"second row");

  // The second member serves twice: as the extension of the test file and as the argument by which
  // the script picks its delimiter.
  const std::pair<TTXTFileType, const char*> types[] = {{TTXTFileType::txtCSV, "csv"},
                                                        {TTXTFileType::txtTab, "tab"}};
  for (const auto& [type, name] : types) {
    // Two rows are written so that the line breaks inside the fields of the first are seen not to
    // end it. Tab text leaves plain words bare, as tested above, so this round trip works only if
    // fields with a tab, a quote or a line break are quoted there too. The cast is needed because
    // a braced list refuses to narrow an int.
    const std::string path = WriteTestFile(std::string("awkward.") + name, Text(type, {0, 1, 0, uint8_t(count - 1), 0}));
    const auto rows = RunPython(kCsvReader, {path, name});
    // The row and field counts are asserted, not just expected, because the lines below index into
    // them.
    ASSERT_EQ(rows.size(), 2u) << name;
    ASSERT_EQ(rows[0].size(), count) << name;
    for (uint16_t i = 0; i < count; ++i)
      EXPECT_EQ(rows[0][i], platform::Utf16ToUtf8(kAwkwardTexts[i])) << name << " field " << i;
    EXPECT_EQ(rows[1][0], "second row") << name;
  }
}

TEST_F(TxtWriterTest, SaveReplacesAnExistingFileWhole) {
  SetText(0, 0, u"new");
  // The old content is longer than the new, so overwriting in place without cutting the file would
  // leave a visible tail.
  const std::string path = WriteTestFile("replace.txt", "old text that is longer than the new one");
  TXLSWriterTXT(Sheet()).Save(path, TTXTFileType::txtTab, {0, 0, 0, 0, 0});
  EXPECT_EQ(FileBytes(path), "new\r\n");
}

TEST_F(TxtWriterTest, SaveIntoAMissingFolderFailsWithAMessage) {
  const std::string path = ::testing::TempDir() + "no such folder/out.csv";
  try {
    TXLSWriterTXT(Sheet()).Save(path, TTXTFileType::txtCSV, {0, 0, 0, 0, 0});
    ADD_FAILURE() << "no failure reported";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + path + "\"");
  }
}

// The callback writes some bytes and then throws. The exception has to reach the caller with its
// own message, the target has to keep its old content, and the folder must hold no second entry
// afterwards.
TEST(TxtFile, WriterFailureLeavesTheTargetAsItWasAndNoTemporaryFile) {
  // The process id keeps parallel runs apart. The test needs a folder of its own because it counts
  // the entries at the end.
  const std::filesystem::path folder = ::testing::TempDir() + "xlhtml_failing_save_" + std::to_string(getpid());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directory(folder);
  const std::string target = (folder / "out.csv").string();
  // The unnamed stream is destroyed at the end of this statement, so "old" is on disk before the
  // save begins.
  std::ofstream(target) << "old";
  try {
    SaveTextFile(target, [](platform::TStream& AStream) {
      WriteTextBytes(AStream, "partial");
      throw Exception("cell failed");
    });
    ADD_FAILURE() << "no failure reported";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "cell failed");
  }
  EXPECT_EQ(FileBytes(target), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
  std::filesystem::remove_all(folder);
}

TEST(TxtFile, ShortWriteIsAnError) {
  // A stream that accepts nothing: Write reports failure by its return value and never throws, so
  // the exception expected below has to come from WriteTextBytes checking that value.
  class TFullStream : public platform::TStream {
   public:
    bool Read(void*, std::size_t) override { return false; }
    bool Write(const void*, std::size_t) override { return false; }
    int64_t Position() const override { return 0; }
    bool Seek(int64_t) override { return false; }
    int64_t Size() const override { return 0; }
  } full;
  EXPECT_THROW(WriteTextBytes(full, "x"), Exception);
}

}  // namespace
}  // namespace qm::xlswriter::testing
