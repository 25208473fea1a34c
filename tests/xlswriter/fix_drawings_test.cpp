// Pictures on their way into a saved workbook: a picture held in memory,
// a picture that ends exactly on a line's far edge, and pictures that
// travel with a copied sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/rt/utf.h"

#include "tests/xlswriter/draw_test_support.h"
#include "tests/xlswriter/writer_test_support.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_images.h"
#include "xlswriter/xls_sheets.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter::testing {
namespace {

// The group record holds the picture bytes for the whole workbook, while the record below holds
// the shapes of a single sheet, including their anchors.
constexpr uint16_t kMSODrawingGroup = 0x00EB;
constexpr uint16_t kMSODrawing = 0x00EC;

// Column from, its offset, row from, its offset, column to, ..., row to,
// its offset: as a client anchor stores them.
using TAnchor = std::array<uint16_t, 8>;

// The client anchors of every shape in the sheets' drawing records, in
// file order.
std::vector<TAnchor> AnchorsOf(const std::vector<TRecord>& ARecords) {
  // Type 0xF010 and length 18, both low byte first: 2 bytes of flags and eight 16-bit fields. The
  // search looks for these bytes instead of walking the nested drawing records.
  const std::string header = Bytes({0x10, 0xF0, 18, 0, 0, 0});
  std::vector<TAnchor> anchors;
  // Each body is searched on its own, so an anchor has to lie whole within one record.
  for (const std::string& body : BodiesOf(ARecords, kMSODrawing)) {
    for (size_t at = body.find(header); at != std::string::npos; at = body.find(header, at + 1)) {
      TFieldCursor cursor(std::string_view(body).substr(at + header.size()));
      cursor.U16();  // flags
      TAnchor anchor;
      for (uint16_t& field : anchor) field = static_cast<uint16_t>(cursor.U16());
      anchors.push_back(anchor);
    }
  }
  return anchors;
}

std::string GroupOf(const std::vector<TRecord>& ARecords) {
  std::string group;
  // The bodies are joined before the search, so that a picture split between two group records is
  // still found in one piece.
  for (const std::string& body : BodiesOf(ARecords, kMSODrawingGroup)) group += body;
  return group;
}

// Two lower-case digits to a byte, high half first. This lets the picture be placed in a Python
// script as a plain literal for bytes.fromhex.
std::string HexOf(const std::string& ABytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : ABytes) {
    hex.push_back(kDigits[c >> 4]);
    hex.push_back(kDigits[c & 15]);
  }
  return hex;
}

class FixDrawings : public TWriterFolderTest {
 protected:
  const std::string Png = PngHeader(40, 30);
};

TEST_F(FixDrawings, APictureFromAStreamSavesWithItsBytesInTheDrawingGroup) {
  TXLSFile file;
  TEasyStream source = StreamOf(Png);
  file.Workbook().Sheets().GetItem(0).Images().AddFromStream(source, 0, 0, 1, 1);
  const std::vector<TRecord> records = ParseRecords(WorkbookStreamOf(SaveToBytes(file)));
  // The picture must appear unchanged and unbroken, exactly as the stream supplied it.
  EXPECT_NE(GroupOf(records).find(Png), std::string::npos);
  ASSERT_EQ(AnchorsOf(records).size(), 1u);

  // The checks above do not need Python and have already run at this point; what is skipped is
  // just the second opinion through olefile.
  const std::string missing = PythonMissingReason("olefile");
  if (!missing.empty()) GTEST_SKIP() << missing;
  file.SaveAs(WidePathOf("stream.xls"));
  // Does the work of GroupOf() in Python with its own walk over the records: 2 bytes of id, 2
  // bytes of size, then the body. Id 0 ends the walk, as zeros behind the last record are padding.
  const std::string script = R"(import struct, sys, olefile
data = olefile.OleFileIO(sys.argv[1]).openstream('Workbook').read()
group, at = b'', 0
while at + 4 <= len(data):
    rid, size = struct.unpack_from('<HH', data, at)
    if rid == 0:
        break
    if rid == 0xEB:
        group += data[at + 4:at + 4 + size]
    at += 4 + size
print(bytes.fromhex(')" + HexOf(Png) + R"(') in group)
)";
  int exitCode = 0;
  EXPECT_EQ(RunPython(script, PathOf("stream.xls"), exitCode), "True\n");
  EXPECT_EQ(exitCode, 0);
}

// A picture placed in pixels whose far edges fall exactly on a row's and
// a column's far edge (or round up to it) ends at the next line's offset
// 0; on the sheet's last line it keeps the largest offset there is.
struct TEdgeCase {
  // Names the case in failure messages through SCOPED_TRACE.
  const char* Name;
  int32_t Row;
  int32_t RowHeightPx;
  int32_t TopOffsetPx;
  int32_t HeightPx;
  int32_t Column;
  int32_t ColumnWidthPx;
  int32_t LeftOffsetPx;
  int32_t WidthPx;
  // Column offsets count 1024ths of the column's width, row offsets 256ths of the row's height.
  TAnchor Expected;
};

// In "starts inside its cell", 40 of 100 px gives 40 / 100 * 1024 = 409.6, stored as 410, and 10
// of 30 px gives 85. The far edges, 40 + 60 and 10 + 20, fill the lines exactly and move on to
// column 2 and row 3. In "rounds up to the edge", 599 / 600 * 256 = 255.6 rounds to 256, which no
// longer fits the row, so the anchor ends at row 1, offset 0.
const TEdgeCase kEdgeCases[] = {
    {"fills its cell", 0, 20, 0, 20, 0, 64, 0, 64, {0, 0, 0, 0, 1, 0, 1, 0}},
    {"starts inside its cell", 2, 30, 10, 20, 1, 100, 40, 60, {1, 410, 2, 85, 2, 0, 3, 0}},
    {"crosses a line", 4, 16, 8, 24, 3, 50, 25, 75, {3, 512, 4, 128, 5, 0, 6, 0}},
    {"rounds up to the edge", 0, 600, 0, 599, 0, 3000, 0, 2999, {0, 0, 0, 0, 1, 0, 1, 0}},
    {"ends the sheet", 65535, 20, 0, 20, 255, 64, 0, 64, {255, 0, 65535, 0, 255, 1023, 65535, 255}},
};

TEST_F(FixDrawings, APictureEndingOnALinesFarEdgeEndsAtTheNextLine) {
  for (const TEdgeCase& c : kEdgeCases) {
    SCOPED_TRACE(c.Name);
    // A new workbook for each case, so that line sizes from an earlier case cannot shift the
    // anchor.
    TXLSFile file;
    TSheet& sheet = file.Workbook().Sheets().GetItem(0);
    // Every line the picture touches has the case's size.
    for (int32_t row = c.Row; row <= std::min(c.Row + 2, 65535); ++row)
      sheet.Rows().GetItem(static_cast<uint16_t>(row))->SetHeightPx(c.RowHeightPx);
    // The counters are 32 bits wide on purpose: a 16-bit row counter could never exceed 65535, and
    // the row loop would not end in the last case. std::min keeps both loops on the sheet.
    for (int32_t column = c.Column; column <= std::min(c.Column + 2, 255); ++column)
      sheet.Columns().GetItem(static_cast<uint16_t>(column))->SetWidthPx(c.ColumnWidthPx);
    TEasyStream source = StreamOf(Png);
    // The call takes the column before the row and left before top, while TEdgeCase lists the row
    // values first.
    sheet.Images().AddStretchFromStreamPx(source, 0, 0, c.Column, c.Row, c.LeftOffsetPx, c.TopOffsetPx, c.WidthPx,
                                          c.HeightPx);
    const std::vector<TAnchor> anchors = AnchorsOf(ParseRecords(WorkbookStreamOf(SaveToBytes(file))));
    ASSERT_EQ(anchors.size(), 1u);
    EXPECT_EQ(anchors[0], c.Expected);
  }
}

TEST_F(FixDrawings, ACopiedSheetKeepsItsMemoryPictureAndItsPixelPlacement) {
  TXLSFile file;
  TSheets& sheets = file.Workbook().Sheets();
  TEasyStream source = StreamOf(Png);
  sheets.GetItem(0).Images().AddStretchFromStreamPx(source, 0, 0, 2, 3, 5, 7, 80, 45);
  const TSheet& copy = sheets.Copy(0, 1, u"Copy");

  ASSERT_EQ(copy.Images().Count(), 1);
  const TXLSImage& image = copy.Images().Item(0);
  ASSERT_NE(image.ImageData(), nullptr);
  EXPECT_EQ(BytesOf(*image.ImageData()), Png);
  // Equal bytes at different addresses: each sheet holds its own buffer, so neither picture
  // depends on the other.
  EXPECT_NE(image.ImageData(), sheets.GetItem(0).Images().Item(0).ImageData()) << "the copy owns its bytes";
  // A picture placed by pixels has no far cell. Its size lives in the two StretchTo values, and
  // the copy must not turn it into one that is stretched between cells.
  EXPECT_EQ(image.RightColumn(), kImageNotStretched);
  EXPECT_EQ(image.BottomRow(), kImageNotStretched);
  EXPECT_EQ(image.LeftColumnOffsetPx(), 5);
  EXPECT_EQ(image.TopRowOffsetPx(), 7);
  EXPECT_EQ(image.StretchToWidthPx(), 80);
  EXPECT_EQ(image.StretchToHeightPx(), 45);

  const std::vector<TRecord> records = ParseRecords(WorkbookStreamOf(SaveToBytes(file)));
  EXPECT_NE(GroupOf(records).find(Png), std::string::npos);
  const std::vector<TAnchor> anchors = AnchorsOf(records);
  ASSERT_EQ(anchors.size(), 2u);
  // Both sheets have the same line sizes, so the same pixel placement must give the same anchor.
  EXPECT_EQ(anchors[1], anchors[0]);
  // Two anchors that had both lost their offsets would be equal as well. Field 1 is the left
  // offset, which comes from the 5 px above.
  EXPECT_NE(anchors[0][1], 0) << "the pixel offsets reach the anchor";
}

TEST_F(FixDrawings, ACopiedSheetKeepsAStretchedFilePicture) {
  WriteFile(PathOf("p.png"), Png);
  TXLSFile file;
  TSheets& sheets = file.Workbook().Sheets();
  sheets.GetItem(0).Images().AddStretch(PathOf("p.png"), 1, 2, 4, 6);
  const TXLSImage& image = sheets.Copy(0, 1, u"Copy").Images().Item(0);
  EXPECT_EQ(image.FileName(), PathOf("p.png"));
  // A picture added by file name keeps just the name, and the copy must not load the bytes.
  EXPECT_EQ(image.ImageData(), nullptr);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  // The order is left column, top row, right column, bottom row.
  EXPECT_EQ((std::array{image.LeftColumn(), image.TopRow(), image.RightColumn(), image.BottomRow()}),
            (std::array{1, 2, 4, 6}));
}

}  // namespace
}  // namespace qm::xlswriter::testing
