// Pictures and comment boxes: the pixel walks that place them on cells,
// and the drawing records they bring.
#include <gtest/gtest.h>

#include <cmath>

#include "writer_test_support.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_measures.h"
#include "xlswriter/xls_workbook.h"
#include "xlswriter/xls_writer_drawings.h"
#include "xlswriter/xls_writer_record.h"

namespace qm::xlswriter::testing {
namespace {

// A walk starts at the top or left edge of a line, uses up the distance line by line, and returns
// the line it ends in with an offset inside it. Offsets are fractions of the line's size, in
// 256ths for rows and 1024ths for columns, not pixels.
TEST(WriterDrawings, WalksStopInTheLineTheDistanceEndsIn) {
  TXLSFile file;
  TSheet& sheet = file.Workbook().Sheets().GetItem(0);
  sheet.Rows().GetItem(3)->SetHidden(true);
  sheet.Columns().GetItem(1)->SetWidthPx(32);
  // The default sizes are taken from the screen measures, so the expected results below follow
  // them instead of assuming fixed pixel sizes.
  const int32_t rowPx = ScreenMeasures().DefaultRowHeightPx;
  const int32_t columnPx = ScreenMeasures().DefaultColumnWidthPx;
  // Column 1 is 32 pixels wide, so going 16 pixels past column 0 ends halfway through it: 16 / 32
  // * 1024 = 512. From row 2, one row height plus a pixel passes row 2, takes nothing for hidden
  // row 3 and ends one pixel into row 4. A walk that runs off the sheet stops at the last line
  // with the largest offset, 255 in row 65535 and 1023 in column 255.
  struct {
    bool Rows;
    int32_t Start;
    int32_t Distance;
    TWalkResult Expected;
  } const cases[] = {
      {true, 0, 0, {0, 0}},
      {true, 0, rowPx / 2, {0, static_cast<int32_t>(std::nearbyint(rowPx / 2 * 256.0 / rowPx))}},
      {true, 0, rowPx, {1, 0}},  // a distance that ends on the edge is the next row
      {true, 0, rowPx + 1, {1, static_cast<int32_t>(std::nearbyint(256.0 / rowPx))}},
      {true, 2, rowPx + 1, {4, static_cast<int32_t>(std::nearbyint(256.0 / rowPx))}},  // row 3 is hidden
      {true, 65535, 1000, {65535, 255}},
      {false, 0, columnPx + 16, {1, 512}},
      {false, 255, 5000, {255, 1023}},
  };
  for (const auto& c : cases) {
    const TWalkResult walked = c.Rows ? WalkRows(sheet, c.Start, c.Distance) : WalkColumns(sheet, c.Start, c.Distance);
    EXPECT_EQ(walked.Line, c.Expected.Line) << (c.Rows ? "row " : "column ") << c.Start << " + " << c.Distance;
    EXPECT_EQ(walked.Offset, c.Expected.Offset) << (c.Rows ? "row " : "column ") << c.Start << " + " << c.Distance;
  }
  // A distance that is too long is clamped, but a start beyond the last column, 255, is an error.
  EXPECT_THROW(WalkColumns(sheet, 256, 1), EXLSError);
}

class WriterDrawingsSaved : public TWriterFolderTest {};

TEST_F(WriterDrawingsSaved, CommentsBringTheDrawingRecordsAndANote) {
  TXLSFile file;
  TSheet& sheet = file.Workbook().Sheets().GetItem(0);
  sheet.Cells().GetItem(2, 3)->SetValue(u"noted");
  sheet.CellComments().GetItem(2, 3)->Assign(u"Checked twice", u"Ann", "", false);
  // A second sheet without comments, so the single drawing group counted below belongs to the
  // workbook as a whole.
  file.Workbook().Sheets().Add(u"Plain");
  const std::vector<TRecord> records = ParseRecords(WorkbookStreamOf(SaveToBytes(file)));
  EXPECT_EQ(CountRecords(records, kRecordMSODRAWINGGROUP), 1u);
  const TRecord* recalc = FindRecord(records, kRecordRECALCID);
  const TRecord* group = FindRecord(records, kRecordMSODRAWINGGROUP);
  // The drawing group has to stand before RECALCID among the workbook's global records, so its
  // position is checked as well as its presence.
  EXPECT_LT(group->Offset, recalc->Offset);
  const std::vector<std::string> notes = BodiesOf(records, 0x001C);
  ASSERT_EQ(notes.size(), 1u);
  // The note begins with its cell: row 2, column 3.
  EXPECT_EQ(notes[0].substr(0, 4), Bytes({2, 0, 3, 0}));
  // The author is stored as a 16-bit length of 3, a flag byte of 1 for 16-bit characters, and then
  // the letters.
  EXPECT_NE(notes[0].find(Bytes({3, 0, 1, 'A', 0, 'n', 0, 'n', 0})), std::string::npos) << "the author";
  std::string text;
  // The comment text is searched for in the whole stream as little-endian 16-bit units, so the
  // check does not depend on which drawing record carries it.
  AppendUTF16LE(text, u"Checked twice");
  EXPECT_NE(WorkbookStreamOf(SaveToBytes(file)).find(text), std::string::npos) << "the text";
}

TEST_F(WriterDrawingsSaved, APictureIsStoredOnceInTheGroupAndPlacedOnItsSheet) {
  // A 2 x 3 pixel PNG.
  const std::string png = Bytes({0x89, 'P',  'N',  'G',  0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 'I',
                                 'H',  'D',  'R',  0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x08, 0x02,
                                 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 'I',  'E',
                                 'N',  'D',  0xAE, 0x42, 0x60, 0x82});
  WriteFile(PathOf("dot.png"), png);
  TXLSFile file;
  file.Workbook().Sheets().GetItem(0).Images().Add(PathOf("dot.png"), 1, 1);
  // The same file is added to a second sheet, which is what puts the sharing of picture data to
  // the test.
  file.Workbook().Sheets().Add(u"Second").Images().Add(PathOf("dot.png"), 0, 0);
  const std::string stream = WorkbookStreamOf(SaveToBytes(file));
  const std::vector<TRecord> records = ParseRecords(stream);
  std::string group;
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i].Id == kRecordMSODRAWINGGROUP) group = records[i].Body;
  EXPECT_EQ(CountRecords(records, 0x00EC), 2u) << "one MSODRAWING per sheet";
  // The first 24 bytes are the 8-byte signature, the chunk length and type, and the width and
  // height. Finding them at the same place from the front and from the back shows there is a
  // single copy.
  EXPECT_NE(group.find(png.substr(0, 24)), std::string::npos) << "the picture is in the group";
  EXPECT_EQ(group.find(png.substr(0, 24)), group.rfind(png.substr(0, 24))) << "and only once";

  // This check stands after the record checks, so those still run on a machine without the Python
  // modules.
  const std::string missing = PythonMissingReason("xlrd olefile");
  if (!missing.empty()) GTEST_SKIP() << missing;
  file.SaveAs(WidePathOf("picture.xls"));
  int exitCode = 0;
  const std::string listing = RunPython(XlrdListingScript(), PathOf("picture.xls"), exitCode);
  EXPECT_EQ(exitCode, 0) << listing;
  // No cell holds a value, so the listing has the two sheet lines and nothing under them.
  EXPECT_EQ(listing, "sheets ['Sheet1', 'Second']\nsheet 'Sheet1' selected\nsheet 'Second' -\n");
}

}  // namespace
}  // namespace qm::xlswriter::testing
