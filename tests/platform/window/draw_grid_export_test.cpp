// The export walkers: the callbacks in the order a small grid asks them,
// rows a stop leaves out, the text and XML files read back (the XML by the
// system's own parser), and files that are replaced only when complete.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/rt/utf.h"
#include "platform/window/draw_grid.h"
#include "tests/platform/ui/ui_test_files.h"
#include "tests/platform/window/grid_fixture.h"

namespace qm::platform {
namespace {

using testing::RunCommand;
using testing::TScratchFolder;

// A grid that logs every callback and whose answers the tests choose.
class TExportingGrid final : public TDrawGrid {
public:
  // The first column and the first row are fixed, yet the text export takes them like the others:
  // its first field is c0r0.
  TExportingGrid() {
    SetColCount(3);
    SetRowCount(4);
    SetFixedCols(1);
    SetFixedRows(1);
    OnGetCellText = testing::CellName;
  }

  std::vector<std::string> log;
  std::vector<std::u16string> header;
  // The value -1 matches no column, so all of them are exported; the -1 in the two members below
  // likewise means no stop and no abort.
  int32_t column_left_out = -1;
  int32_t stop_after_row = -1;   // rows after it are not exported
  int32_t abort_at_row = -1;
  std::u16string appended;       // added to every cell's text

  void WriteExportHeader(std::vector<std::u16string>& lines) override {
    log.push_back("header");
    lines = header;
  }
  bool IsRowExported(int32_t row) override {
    log.push_back("row " + std::to_string(row));
    // AbortExport is called in the middle of the walk, when earlier rows have already been taken,
    // and the question is still answered as usual afterwards.
    if (row == abort_at_row) AbortExport();
    return stop_after_row < 0 || row <= stop_after_row;
  }
  bool IsColumnExported(int32_t col) override {
    log.push_back("col " + std::to_string(col));
    return col != column_left_out;
  }
  bool IsCellExported(int32_t col, int32_t row) override {
    log.push_back("cell " + std::to_string(col) + "," + std::to_string(row));
    return true;
  }
  void GetExportCellText(int32_t col, int32_t row, std::u16string& value) override {
    // Logged before the addition, so the log shows the text as the grid handed it over and the
    // file shows what the callback made of it.
    log.push_back("text " + std::to_string(col) + "," + std::to_string(row) + " " + Utf16ToUtf8(value));
    value += appended;
  }
  void EndExportRow(int32_t row) override { log.push_back("end " + std::to_string(row)); }
};

// A file that cannot be opened gives an empty string, not an error.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text of a UTF-16LE file after its byte-order mark; "no BOM" without one.
std::u16string Utf16FileText(const std::string& path) {
  const std::string bytes = FileBytes(path);
  if (bytes.size() < 2 || bytes.substr(0, 2) != "\xFF\xFE") return u"no BOM";
  std::u16string text;
  // Joins two bytes into one unit, low byte first: 63 00 becomes 0x0063, the letter c. The casts
  // to uint8_t keep a byte above 0x7F from being sign-extended over the high half, and the bound i
  // + 1 drops an odd last byte.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
  return text;
}

class DrawGridExportTest : public ::testing::Test {
protected:
  TExportingGrid grid;
  TScratchFolder folder;
  // Must stay declared after folder, because members are initialised in the order of their
  // declaration and this one uses it.
  std::string path = folder.File("list.txt");
};

TEST_F(DrawGridExportTest, TheTextWalkAsksTheCallbacksInOrder) {
  grid.SetRowCount(2);
  grid.column_left_out = 1;
  ASSERT_TRUE(grid.SaveToASCII(path));
  // Column 1 is refused, so after "col 1" neither its cell nor its text is asked for and the walk
  // goes on to column 2. The end of a row is reported after its last column.
  EXPECT_EQ(grid.log, (std::vector<std::string>{
                          "header",                                                      //
                          "row 0", "col 0", "cell 0,0", "text 0,0 c0r0", "col 1", "col 2",  //
                          "cell 2,0", "text 2,0 c2r0", "end 0",                           //
                          "row 1", "col 0", "cell 0,1", "text 0,1 c0r1", "col 1", "col 2",  //
                          "cell 2,1", "text 2,1 c2r1", "end 1"}));
}

TEST_F(DrawGridExportTest, TheTextFileHoldsTheHeaderThenTheRowsSeparated) {
  grid.header = {u"Key words", u"ünïcode"};
  grid.column_left_out = 1;
  ASSERT_TRUE(grid.SaveToASCII(path));
  // The column left out leaves no empty field behind: c0r0 and c2r0 are parted by a single tab,
  // the separator when none has been set.
  EXPECT_EQ(Utf16FileText(path),
            u"Key words\r\nünïcode\r\nc0r0\tc2r0\r\nc0r1\tc2r1\r\nc0r2\tc2r2\r\nc0r3\tc2r3\r\n");

  // The second save goes to the same path and must replace the whole file, so neither the header
  // lines nor the rows beyond the second may remain.
  grid.header.clear();
  grid.ExportSeparator = u";";
  grid.SetRowCount(2);
  ASSERT_TRUE(grid.SaveToASCII(path));
  EXPECT_EQ(Utf16FileText(path), u"c0r0;c2r0\r\nc0r1;c2r1\r\n");
}

TEST_F(DrawGridExportTest, SuppliedTextIsWrittenAsTheCallbackLeavesIt) {
  grid.ExportSuppliedText = true;
  grid.appended = u"|";
  grid.SetRowCount(2);
  ASSERT_TRUE(grid.SaveToASCII(path));
  // With supplied text the grid puts no separator between the cells, only the line end after each
  // row; the bars come from the callback.
  EXPECT_EQ(Utf16FileText(path), u"c0r0|c1r0|c2r0|\r\nc0r1|c1r1|c2r1|\r\n");
}

TEST_F(DrawGridExportTest, AStopLeavesTheRemainingRowsOutButEachIsStillAsked) {
  grid.stop_after_row = 1;
  ASSERT_TRUE(grid.SaveToASCII(path));
  EXPECT_EQ(Utf16FileText(path), u"c0r0\tc1r0\tc2r0\r\nc0r1\tc1r1\tc2r1\r\n");
  // A false from IsRowExported concerns just the row it was asked about, so row 3 is asked after
  // row 2 was refused. A refused row gets no end call.
  EXPECT_EQ(std::count(grid.log.begin(), grid.log.end(), "row 3"), 1);
  EXPECT_EQ(std::count(grid.log.begin(), grid.log.end(), "end 3"), 0);
}

TEST_F(DrawGridExportTest, AnAbortedOrFailedExportLeavesTheOldFile) {
  grid.SetRowCount(1);
  ASSERT_TRUE(grid.SaveToASCII(path));
  // The old file holds one row, so a partly written export of four rows would show up as different
  // bytes.
  const std::string old = FileBytes(path);
  grid.SetRowCount(4);
  grid.abort_at_row = 2;
  EXPECT_FALSE(grid.SaveToASCII(path));
  EXPECT_EQ(FileBytes(path), old);
  EXPECT_FALSE(grid.SaveToXML(path, u"list", u"row", {}, {}, 0, 2, 0, 3, false));
  EXPECT_EQ(FileBytes(path), old);
  // A count of one means that list.txt is alone in its folder: the failed exports leave no
  // unfinished file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()), {}), 1);

  grid.abort_at_row = -1;
  EXPECT_FALSE(grid.SaveToASCII(folder.File("missing folder/list.txt")));
  EXPECT_TRUE(grid.SaveToASCII(folder.File("next.txt")));  // the flag does not outlive its export
}

// The XML file as the system's parser reads it: the root's name, then each
// child's name and text, and each grandchild indented.
std::string ParsedXml(const std::string& path, const TScratchFolder& folder) {
  const std::string script = folder.File("show.py");
  // A file that is not well formed makes the script end with an error status, which fails the
  // check below. A child that has fields of its own prints an empty string after its name, hence
  // the space after "row" in the expected texts, and repr makes control characters visible.
  std::ofstream(script) << "import sys, xml.etree.ElementTree as E\n"
                           "root = E.parse(sys.argv[1]).getroot()\n"
                           "print(root.tag)\n"
                           "for child in root:\n"
                           "    print(child.tag, repr(child.text) if len(child) == 0 else '')\n"
                           "    for field in child:\n"
                           "        print('  ' + field.tag, repr(field.text))\n";
  const testing::TCommandResult result = RunCommand("/usr/bin/python3 '" + script + "' '" + path + "'");
  EXPECT_EQ(result.status, 0) << result.output;
  return result.output;
}

TEST_F(DrawGridExportTest, TheXmlFileIsWellFormedWithEscapedTextAndValidNames) {
  grid.OnGetCellText = [](int32_t col, int32_t row) {
    // The carriage return must be written as a character reference, because an XML parser turns a
    // bare one into a line feed; it is expected back as \r.
    return row == 2 && col == 2 ? u"<a & \"b\">\r\u00e9" : testing::CellName(col, row);
  };
  grid.column_left_out = 1;
  const std::string xml = folder.File("list.xml");
  // The names go to the exported columns in turn: with column 1 left out, "N" names column 0 and
  // "Key word" names column 2. Spaces become underscores, since an XML name cannot hold them.
  ASSERT_TRUE(grid.SaveToXML(xml, u"Quillmark list data", u"row", {u"Made <today>"}, {u"N", u"Key word"}, 0, 2, 0,
                             2, true));
  EXPECT_EQ(ParsedXml(xml, folder),
            "Quillmark_list_data\n"
            "header 'Made <today>'\n"
            "row \n"
            "  N 'c0r1'\n"
            "  Key_word 'c2r1'\n"
            "row \n"
            "  N 'c0r2'\n"
            "  Key_word '<a & \"b\">\\ré'\n");
  EXPECT_EQ(std::count(grid.log.begin(), grid.log.end(), "row 0"), 0);  // fixed rows are skipped unasked
  EXPECT_EQ(std::count(grid.log.begin(), grid.log.end(), "row 3"), 0);  // past the last row asked for
  // These 38 characters are the whole declaration; it stands at the very start, with no byte-order
  // mark before it as in the text file.
  EXPECT_EQ(FileBytes(xml).substr(0, 38), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
}

TEST_F(DrawGridExportTest, XmlFieldsBeyondTheNamesGivenAreNumberedAndTheRangeIsHeldInsideTheGrid) {
  const std::string xml = folder.File("list.xml");
  // Columns -5 to 1 are cut to 0 and 1, and rows 3 to 99 to row 3, the last of four. Column 1 has
  // no name and becomes field2, counted from one. An XML name cannot begin with a digit, so "1
  // row" gets an underscore in front.
  ASSERT_TRUE(grid.SaveToXML(xml, u"list", u"1 row", {}, {u"first"}, -5, 1, 3, 99, false));
  EXPECT_EQ(ParsedXml(xml, folder),
            "list\n"
            "_1_row \n"
            "  first 'c0r3'\n"
            "  field2 'c1r3'\n");
}

}  // namespace
}  // namespace qm::platform
