// Pictures and comments read back from a workbook our writer saved: the
// drawing records reach the drawing store, and its shapes become the
// sheets' pictures and comments.
#include <gtest/gtest.h>

#include <string>

#include "tests/xlswriter/draw_test_support.h"
#include "tests/xlswriter/reader_test_support.h"
#include "tests/xlswriter/writer_test_support.h"
#include "xlswriter/xls_comments.h"
#include "xlswriter/xls_error.h"
#include "xlswriter/xls_file.h"
#include "xlswriter/xls_images.h"
#include "xlswriter/xls_sheets.h"
#include "xlswriter/xls_workbook.h"

namespace qm::xlswriter::testing {
namespace {

// Each test starts from the same saved workbook, with a comment on the first sheet and a picture
// on the second, and reads Saved into a fresh facade. With the two drawings on separate sheets, a
// shape that lands on the wrong sheet or is taken for the wrong kind shows up in the counts.
class FixReaderDrawings : public ::testing::Test {
 protected:
  void SetUp() override {
    TSheets& sheets = Written.Workbook().Sheets();
    sheets.GetItem(0).Cells().GetItem(2, 3)->SetValue(u"noted");
    // The format makes characters 1 to 7, the word "Checked", bold. The box is 120 by 60 pixels.
    sheets.GetItem(0).CellComments().GetItem(2, 3)->AssignWithSize(u"Checked twice", u"Ann",
                                                                   "1-7(style:b;);", 120, 60, false);
    sheets.Add(u"Pictures");
    TEasyStream source = StreamOf(Png);
    sheets.GetItem(1).Images().AddStretchFromStreamPx(source, 0, 0, 2, 3, 16, 8, 80, 45);
    // Saved last, after both sheets are complete; the tests read these bytes and not the Written
    // facade.
    Saved = SaveToBytes(Written);
  }

  const std::string Png = PngHeader(40, 30);
  TXLSFile Written;
  std::string Saved;
};

TEST_F(FixReaderDrawings, ACommentComesBackWithItsTextAuthorAndBox) {
  TXLSFile read;
  ReadCompoundFile(read, Saved);
  const TCellComments& comments = read.Workbook().Sheets().GetItem(0).CellComments();
  ASSERT_EQ(comments.Count(), 1);
  const TCellComment& comment = *comments.GetItemByIndex(0);
  EXPECT_EQ(comment.Row(), 2);
  EXPECT_EQ(comment.Column(), 3);
  EXPECT_EQ(comment.Text(), u"Checked twice");
  EXPECT_EQ(comment.Author(), u"Ann");
  // Parts of the format are looked for instead of the whole text, so the reader may word the rest
  // differently, as long as the range and the bold style survive.
  EXPECT_NE(comment.RichFormat().find("1-7("), std::string::npos) << comment.RichFormat();
  EXPECT_NE(comment.RichFormat().find("style:b"), std::string::npos) << comment.RichFormat();
  // Sizes pass through anchor fractions and may come back a pixel off. For instance, 10 px in a 30
  // px row is stored as 85 / 256, which is 9.96 px.
  EXPECT_NEAR(comment.WidthPx(), 120, 1);
  EXPECT_NEAR(comment.HeightPx(), 60, 1);
}

TEST_F(FixReaderDrawings, APictureComesBackWithItsBytesAndPlace) {
  TXLSFile read;
  ReadCompoundFile(read, Saved);
  // The comment on this sheet is a drawn shape too, and it must not be counted as a picture.
  ASSERT_EQ(read.Workbook().Sheets().GetItem(0).Images().Count(), 0);
  const TXLSImages& images = read.Workbook().Sheets().GetItem(1).Images();
  ASSERT_EQ(images.Count(), 1);
  const TXLSImage& image = images.Item(0);
  ASSERT_NE(image.ImageData(), nullptr);
  EXPECT_EQ(BytesOf(*image.ImageData()), Png);
  EXPECT_EQ(image.LeftColumn(), 2);
  EXPECT_EQ(image.TopRow(), 3);
  // The file stores a far cell for the picture, but the reader turns it back into a size in
  // pixels, so the picture returns in the form it was added in.
  EXPECT_EQ(image.RightColumn(), kImageNotStretched);
  EXPECT_NEAR(image.LeftColumnOffsetPx(), 16, 1);
  EXPECT_NEAR(image.TopRowOffsetPx(), 8, 1);
  EXPECT_NEAR(image.StretchToWidthPx(), 80, 1);
  EXPECT_NEAR(image.StretchToHeightPx(), 45, 1);

  // What was read saves again as it came.
  TXLSFile again;
  // A second trip through writer and reader: a picture and a comment that came from a file must be
  // as fit for saving as ones added by hand.
  ReadCompoundFile(again, SaveToBytes(read));
  ASSERT_EQ(again.Workbook().Sheets().GetItem(1).Images().Count(), 1);
  EXPECT_EQ(BytesOf(*again.Workbook().Sheets().GetItem(1).Images().Item(0).ImageData()), Png);
  EXPECT_EQ(again.Workbook().Sheets().GetItem(0).CellComments().Count(), 1);
}

TEST_F(FixReaderDrawings, WithoutReadDrawingsNothingIsRead) {
  TXLSFile read;
  TReaderOptions options;
  // Turns off pictures and comments together, as both are stored as drawing shapes.
  options.ReadDrawings = false;
  ReadCompoundFile(read, Saved, options);
  EXPECT_EQ(read.Workbook().Sheets().GetItem(0).CellComments().Count(), 0);
  EXPECT_EQ(read.Workbook().Sheets().GetItem(1).Images().Count(), 0);
  EXPECT_EQ(read.Workbook().Sheets().GetItem(0).Cells().Count(), 1) << "the cells are read all the same";
}

// The picture's anchor moved past the sheet's last column: such a picture
// could never be saved again, so the file is refused.
TEST_F(FixReaderDrawings, APictureOffTheSheetIsRefused) {
  std::string stream = WorkbookStreamOf(Saved);
  const std::string anchorHeader = Bytes({0x10, 0xF0, 18, 0, 0, 0});
  // The last anchor in the stream is the picture's, because the second sheet is written after the
  // first, which holds the comment.
  const size_t anchor = stream.rfind(anchorHeader);
  ASSERT_NE(anchor, std::string::npos);
  // Skips the 2 bytes of flags behind the header and arrives at the anchor's first column.
  const size_t columnFrom = anchor + anchorHeader.size() + 2;
  // 300 is 0x012C, stored low byte first; the last column of a sheet is 255. Overwriting two bytes
  // in place keeps all record sizes and offsets valid, so the column is the one thing wrong with
  // the file.
  stream[columnFrom] = 0x2C;  // column 300
  stream[columnFrom + 1] = 0x01;
  TXLSFile read;
  try {
    // The changed stream needs a new compound file around it before the reader can take it.
    ReadCompoundFile(read, CompoundFileOf(stream));
    ADD_FAILURE() << "the file was read";
  } catch (const EXLSError& error) {
    EXPECT_EQ(error.ErrorCode(), TXLSErrorCode::EXLS_INVALIDDRAWING);
  }
}

}  // namespace
}  // namespace qm::xlswriter::testing
